#include "band_picture.h"
#include "platform/file_start.h"
#include <QCache>
#include <QFile>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace station {

namespace {

struct Version {
    off_t size = -1;
    long long mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Version&) const = default;
};

struct Band {
    Version version;
    QPixmap picture;
};

// The decoded bands kept, by the bytes their pixels take: the rotation's ads, however many, and a band of a few
// thousand pixels takes a few megabytes. A band larger than all of it is decoded at each use.
constexpr qsizetype kKeptBytes = qsizetype(128) << 20;

QCache<QString, Band>& bands()
{
    static QCache<QString, Band> cache(kKeptBytes);
    return cache;
}

} // namespace

QPixmap bandPicture(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const Version version{st.st_size, (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec};
    if (const Band* kept = bands().object(path); kept && kept->version == version) return kept->picture;
    auto band = std::make_unique<Band>(Band{version, loadPixmap(path)});
    const QPixmap picture = band->picture;
    const qsizetype bytes = std::max<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4);
    if (bytes <= kKeptBytes) bands().insert(path, band.release(), bytes);
    else bands().remove(path);
    return picture;
}

} // namespace station
