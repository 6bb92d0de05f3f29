#include "swf_check.h"
#include "swf_unpack.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace station {

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr quint64 kLzmaSlack = 64 * 1024;

quint32 le32(const uchar* b) { return b[0] | b[1] << 8 | b[2] << 16 | quint32(b[3]) << 24; }

// Tag codes that carry or start sound.
bool isSoundTag(int code)
{
    switch (code) {
    case 14:   // DefineSound
    case 15:   // StartSound
    case 18:   // SoundStreamHead
    case 45:   // SoundStreamHead2
    case 89:   // StartSound2
        return true;
    default: return false;
    }
}

// Follows the tags of a movie's unpacked body as it comes, piece by piece, keeping only a tag's head. The tags of a
// sprite lie inside its DefineSprite tag and are followed the same way.
class TagWalker {
public:
    void feed(const char* d, qsizetype n)
    {
        while (n > 0) {
            if (skip_ > 0) {
                const qsizetype k = qsizetype(std::min<quint64>(skip_, quint64(n)));
                skip_ -= quint64(k);
                d += k;
                n -= k;
                continue;
            }
            if (!headerDone_) {
                // The stage rectangle (5 bits of field width, four fields), then the frame rate and count.
                const int nbits = uchar(*d) >> 3;
                skip_ = quint64((5 + 4 * nbits + 7) / 8 + 4);
                headerDone_ = true;
                continue;
            }
            head_[headLen_++] = uchar(*d++);
            --n;
            const int code = (head_[0] | (head_[1] << 8)) >> 6;
            if (headLen_ == 2 && (head_[0] & 0x3f) != 0x3f) tag(code, head_[0] & 0x3f);
            else if (headLen_ == 6) tag(code, le32(head_ + 2));
        }
    }
    bool sound = false;
    int frames = 0;

private:
    void tag(int code, quint64 length)
    {
        headLen_ = 0;
        if (isSoundTag(code)) sound = true;
        if (code == 1) ++frames;                                   // ShowFrame
        skip_ = code == 39 ? std::min<quint64>(length, 4) : length;  // DefineSprite: its id and frame count
    }
    bool headerDone_ = false;
    quint64 skip_ = 0;
    uchar head_[6] = {};
    int headLen_ = 0;
};

// Finds the script addresses ("javascript:" and what follows up to a zero byte) in a movie's unpacked body as it
// comes, piece by piece: the first kMaxTexts different ones, each cut to kMaxLength bytes.
class ScriptAddressScanner {
public:
    static constexpr int kMaxTexts = 16, kMaxLength = 64;
    void feed(const char* d, qsizetype n)
    {
        static constexpr char kStart[] = "javascript:";
        static constexpr int kStartLength = int(sizeof kStart) - 1;
        const char* end = d + n;
        while (d < end && found_.size() < kMaxTexts) {
            if (capturing_) {
                const char c = *d++;
                if (c == '\0' || text_.size() >= kMaxLength) finish();
                else text_.append(c);
                continue;
            }
            if (matched_ == 0) {
                // The common case: skip to the next possible start.
                const void* at = std::memchr(d, kStart[0], size_t(end - d));
                if (!at) return;
                d = static_cast<const char*>(at) + 1;
                matched_ = 1;
                continue;
            }
            const char c = *d++;
            if (c == kStart[matched_]) {
                if (++matched_ == kStartLength) {
                    capturing_ = true;
                    text_ = QByteArray(kStart, kStartLength);
                    matched_ = 0;
                }
            } else {
                matched_ = c == kStart[0] ? 1 : 0;
            }
        }
    }
    QStringList texts()
    {
        if (capturing_) finish();
        return found_;
    }

private:
    void finish()
    {
        capturing_ = false;
        const QString text = QString::fromUtf8(text_);
        if (!found_.contains(text)) found_ << text;
        text_.clear();
    }
    int matched_ = 0;
    bool capturing_ = false;
    QByteArray text_;
    QStringList found_;
};

// What the checks found, by file; movies may be checked on other threads.
struct Checked {
    qint64 size;
    QDateTime modified;
    QString why;
    bool sound;
    QStringList scripts;
};
QHash<QString, Checked>& checked()
{
    static QHash<QString, Checked> all;
    return all;
}
QMutex& checkedLock()
{
    static QMutex lock;
    return lock;
}

QString megabytes(quint64 bytes)
{
    if (bytes < quint64(kMiB)) return QStringLiteral("%1 bytes").arg(bytes);
    return QString::number(double(bytes) / kMiB, 'f', 1) + QStringLiteral(" MB");
}

QString check(const swf::Reader& read, SwfInfo& info)
{
    char head[8];
    if (read(head, 8) != 8 || !looksLikeSwf(QByteArray(head, 3))) return QStringLiteral("it is not a movie");
    if (!info.valid) return QStringLiteral("its header cannot be read");
    const quint32 declared = le32(reinterpret_cast<const uchar*>(head + 4));
    if (declared > kMovieSizeLimit)
        return QStringLiteral("it declares %1 unpacked, more than the %2 allowed")
            .arg(megabytes(declared), megabytes(kMovieSizeLimit));
    // An LZMA movie may leave its length open (0) and close its data with an end marker instead.
    const bool open = declared == 0 && head[0] == 'Z';
    if (declared <= 8 && !open) return QStringLiteral("it declares no body");
    const quint64 body = open ? kMovieSizeLimit : declared - 8;
    TagWalker walk;
    ScriptAddressScanner scripts;
    quint64 seen = 0;
    bool over = false;
    // Data without an end marker, read past its end, may give a little more than the body (the bytes that close
    // the data decode to something); a body running on further than that is data that does not end where it says.
    const quint64 slack = head[0] == 'Z' ? kLzmaSlack : 0;
    auto sink = [&](const char* d, qsizetype n) {
        const quint64 fits = std::min<quint64>(quint64(n), body - std::min(seen, body));
        walk.feed(d, qsizetype(fits));
        scripts.feed(d, qsizetype(fits));
        seen += quint64(n);
        over = seen > body + slack;
        return !over;
    };
    QString error;
    if (head[0] == 'F') {
        QByteArray piece(swf::kUnpackPiece, '\0');
        for (qsizetype got; seen < body && (got = read(piece.data(), piece.size())) > 0;) sink(piece.constData(), got);
        over = false;   // a plain movie's bytes after its declared length are never read by the player
    } else if (head[0] == 'C') {
        error = swf::unpackZlib(read, sink);
    } else {
        char more[9];   // the packed length, then five bytes of LZMA properties
        if (read(more, 9) != 9) return QStringLiteral("it is cut short");
        const uchar* props = reinterpret_cast<const uchar*>(more + 4);
        const quint32 dict = le32(props + 1);
        if (dict > kMovieSizeLimit)
            return QStringLiteral("its LZMA dictionary of %1 is absurd").arg(megabytes(dict));
        error = swf::unpackLzma(read, props, body, sink);
    }
    if (!error.isEmpty()) return error;
    if (over && open) return QStringLiteral("it unpacks to more than %1").arg(megabytes(kMovieSizeLimit));
    if (over) return QStringLiteral("it unpacks to more than the %1 it declares").arg(megabytes(body + 8));
    if (seen < body && !open) return QStringLiteral("it is cut short (%1 of %2 bytes)").arg(seen + 8).arg(declared);
    if (walk.frames == 0) return QStringLiteral("it has no frame");
    info.hasSound = walk.sound;
    info.scriptAddresses = scripts.texts();
    return {};
}

} // namespace

QString checkSwfFile(const QString& path, SwfInfo& info)
{
    // Opened only once it is known to be a regular file with something in it: a FIFO would hold the program.
    QByteArray start;
    if (readFileStart(path, 8, start) != FileStart::Read) return QStringLiteral("it cannot be read");
    // The rotations give the same few movies again and again: a file unchanged since its last check is not walked
    // again.
    QString why;
    if (checkedBefore(path, info, why)) return why;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be read");
    why = check([&f](char* d, qsizetype n) { return qsizetype(f.read(d, n)); }, info);
    const QFileInfo fi(path);
    const QMutexLocker lock(&checkedLock());
    if (checked().size() > 512) checked().clear();
    checked().insert(fi.absoluteFilePath(), {fi.size(), fi.lastModified(), why, info.hasSound, info.scriptAddresses});
    return why;
}

bool checkedBefore(const QString& path, SwfInfo& info, QString& why)
{
    const QFileInfo fi(path);
    const QMutexLocker lock(&checkedLock());
    const auto known = checked().constFind(fi.absoluteFilePath());
    if (known == checked().cend() || known->size != fi.size() || known->modified != fi.lastModified()) return false;
    info.hasSound = known->sound;
    info.scriptAddresses = known->scripts;
    why = known->why;
    return true;
}

QString checkSwfBytes(const QByteArray& bytes, SwfInfo& info)
{
    return check(swf::bytesReader(bytes), info);
}

} // namespace station
