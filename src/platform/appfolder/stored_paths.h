#pragma once
// Paths the station stored in its INI files and playlists, read back later: perhaps written on Windows (with "\"),
// perhaps written before the station's folder was moved to another place.
#include <QString>
#include <QStringList>

namespace station {

// The parts of a stored path between its separators. "/" and "\" both separate, so a path written on Windows
// ("C:\Station\Media\Logo\News\logo.swf") reads as the same parts as one written here. Empty parts are dropped.
QStringList storedPathParts(const QString& stored);

// What a stored path names in this station after the station's folder moved: the longest end of the stored path
// that starts at a folder lying directly in the station's folder and names an existing file there (or an existing
// folder, with `folder` true). "" when no end of it does. The station's folder is whatever it is now (appFolder),
// so a playlist written before a move finds its programmes where the move put them; nothing outside the station's
// folder is ever taken, and names are matched as they are written (Linux names are case-sensitive).
QString movedStationPath(const QString& stored, bool folder = false);

} // namespace station
