#pragma once
// Start with the desktop session: an XDG autostart entry (a .desktop file in the user's autostart folder).
#include <QString>

namespace station {

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString autostartFolder();
// The file the entry of that name lives in: the name with every character outside [A-Za-z0-9._-] made "-".
QString autostartFileName(const QString& name);
// Exec value that starts program with no arguments, quoted so that no character of the path (blanks, quotes,
// "$", "%", back-slashes) can change what is started.
QString desktopExecQuoted(const QString& program);
// Writes (replacing) the entry; false when the file cannot be written. The folder is made as needed.
bool writeAutostartEntry(const QString& folder, const QString& name, const QString& program);

} // namespace station
