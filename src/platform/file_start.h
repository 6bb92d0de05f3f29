#pragma once
// The bytes of a file, read safely: the movie header readers, the movie control and every picture the station shows
// look at a file through here before they hand it on.
#include <QByteArray>
#include <QString>

class QImage;
class QPixmap;

namespace station {

// How reading the start of a file went.
enum class FileStart { Read, NotAFile, Empty, Failed };
// Reads up to maxBytes from the start of the file at path into out. Only a regular file is read: a path that cannot
// be opened (missing, not permitted) or names a FIFO, a folder, a device or a socket is NotAFile, found without
// blocking (a FIFO named like a movie would otherwise hold the user-interface thread until something writes to
// it). The bytes are copied, never mapped: a file that shrinks under a mapping kills the program when the lost part
// is touched. Empty: a regular file with nothing in it.
FileStart readFileStart(const QString& path, qsizetype maxBytes, QByteArray& out);

// The largest picture file the station reads whole (a crawler strip of a few thousand pixels is far below it).
inline constexpr qsizetype kPictureFileLimit = qsizetype(256) << 20;

// The whole of a regular file (up to kPictureFileLimit bytes) under the same rule as readFileStart. Every picture
// and animation the station shows is decoded from these bytes, never opened again by name, so nothing that is no
// regular file reaches a decoder, even when the name changes what it names in between.
FileStart readPictureFile(const QString& path, QByteArray& out);

// A picture (JPEG, PNG, BMP, GIF...) read through readPictureFile: null for a path that names no regular file, an
// empty file or one no decoder reads.
QImage loadPicture(const QString& path);
QPixmap loadPixmap(const QString& path);
// How many pictures loadPicture and loadPixmap have handed to a decoder so far (for tests and benchmarks).
int picturesDecoded();

} // namespace station
