#pragma once
// The crawler's scrolling pictures, decoded once for each version of their file. A band is a picture thousands of
// pixels long that the rotation checks, the strip shows and the crawler dialog and preview show again at every pass
// of an ad: decoding it each time cost the interface thread milliseconds per pass, and a fast ad passes many times a
// second. A file counts as the same version while its path, size and modification time stay the same.
#include <QPixmap>
#include <QString>

namespace station {

// The picture of the file at path (read as loadPixmap reads it): null when the path names no regular file or the
// file does not decode. A version that did not decode is not tried again either.
QPixmap bandPicture(const QString& path);

} // namespace station
