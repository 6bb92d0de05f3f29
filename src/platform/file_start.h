#pragma once
// The first bytes of a file, read safely: the movie header readers and the movie control look at a file's start
// before they hand it on.
#include <QByteArray>
#include <QString>

namespace station {

// How reading the start of a file went.
enum class FileStart { Read, NotAFile, Empty, Failed };
// Reads up to maxBytes from the start of the file at path into out. Only a regular file is read: a path that cannot
// be opened (missing, not permitted) or names a FIFO, a folder, a device or a socket is NotAFile, found without
// blocking (a FIFO named like a movie would otherwise hold the user-interface thread until something writes to
// it). The bytes are copied, never mapped: a file that shrinks under a mapping kills the program when the lost part
// is touched. Empty: a regular file with nothing in it.
FileStart readFileStart(const QString& path, qsizetype maxBytes, QByteArray& out);

} // namespace station
