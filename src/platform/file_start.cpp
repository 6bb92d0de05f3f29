#include "file_start.h"
#include "platform.h"
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

FileStart readFileStart(const QString& path, qsizetype maxBytes, QByteArray& out)
{
    out.clear();
    if (path.isEmpty()) return FileStart::NotAFile;
    QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can act on it (a tape rewinds, a modem line is raised).
    struct stat named {};
    if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode)) return FileStart::NotAFile;
    int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileStart::NotAFile;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileStart::NotAFile;
    }
    // No more than the file holds is set aside: a caller may allow far more than most files have.
    out.resize(std::clamp<qsizetype>(qsizetype(st.st_size), 0, std::max<qsizetype>(maxBytes, 0)));
    qsizetype got = 0;
    bool failed = false;
    while (got < out.size()) {
        ssize_t n = ::pread(fd, out.data() + got, std::size_t(out.size() - got), off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    out.resize(got);
    if (failed && got == 0) return FileStart::Failed;
    return got == 0 && maxBytes > 0 ? FileStart::Empty : FileStart::Read;
}

FileStart readPictureFile(const QString& path, QByteArray& out)
{
    return readFileStart(path, kPictureFileLimit, out);
}

namespace {
std::atomic<int> decoded{0};
}

QImage loadPicture(const QString& path)
{
    QByteArray bytes;
    if (readPictureFile(path, bytes) != FileStart::Read) return {};
    ++decoded;
    return QImage::fromData(bytes);
}

QPixmap loadPixmap(const QString& path)
{
    QByteArray bytes;
    QPixmap p;
    if (readPictureFile(path, bytes) != FileStart::Read) return p;
    ++decoded;
    p.loadFromData(bytes);
    return p;
}

int picturesDecoded() { return decoded; }

} // namespace station
