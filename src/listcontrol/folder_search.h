#pragma once
// Reading one folder the way the list control needs it: names that match a wildcard pattern, split into folders and
// files, with hidden entries (dot files, and what a FAT file system marks hidden) and system entries (what the user
// cannot read) left out unless asked for. Entries come sorted by name without regard to case, the order the
// station uses for every folder listing.
#include <QString>
#include <QStringList>

namespace station::mc {

// The file search's wildcards: "*" any run of characters, "?" one character, letter case ignored. "*" and "*.*"
// match every name; "name.*" also matches "name" without an extension.
bool matchesPattern(const QString& name, const QString& pattern);

struct SearchOptions {
    bool showHidden = false;
    bool showSystem = false;
};

// Appends the matching sub-folder names and file names of folder (bare names, "." and ".." left out). Returns false,
// leaving both lists untouched, when the folder cannot be read or no entry matches the pattern.
bool searchFolder(const QString& folder, const QString& pattern, const SearchOptions& opt, QStringList& files,
                  QStringList& folders);

} // namespace station::mc
