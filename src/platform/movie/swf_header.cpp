#include "swf_header.h"
#include "swf_bits.h"
#include "swf_unpack.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

namespace {

constexpr qsizetype kHeaderBytesWanted = 64 * 1024;   // enough for the header and the tags of the first frame
constexpr qsizetype kCompressedReadLimit = 1024 * 1024;
// "ZWS": signature and version, the unpacked length, the packed length, 5 bytes of LZMA properties, then the data.
constexpr qsizetype kLzmaPropsAt = 12, kLzmaDataAt = 17;

int twipsToPixels(int twips) { return int(std::nearbyint(twips / 20.0)); }   // ties to even (default rounding)

// Walks the tags up to the end of the first frame, for the script version and the background colour.
void readFirstFrameTags(swf::ByteReader& r, SwfInfo& info)
{
    for (int guard = 0; guard < 4096 && r.left() >= 2; ++guard) {
        uint16_t code = r.u16();
        uint32_t length = code & 0x3f;
        code >>= 6;
        if (length == 0x3f) length = r.u32();
        if (r.overrun()) return;
        std::size_t start = r.pos();
        if (code == 0 || code == 1) return;   // End, ShowFrame
        if (code == 69 && length >= 1) {       // FileAttributes
            info.as3 = (r.u8() & 0x08) != 0;
        } else if (code == 9 && length >= 3) { // SetBackgroundColor
            int red = r.u8(), green = r.u8(), blue = r.u8();
            if (!r.overrun()) {
                info.hasBackground = true;
                info.background = QColor(red, green, blue);
            }
        }
        if (length > r.size() - start) return;
        r.seek(start + length);
    }
}

} // namespace

int SwfInfo::widthPixels() const { return twipsToPixels(xMaxTwips - xMinTwips); }
int SwfInfo::heightPixels() const { return twipsToPixels(yMaxTwips - yMinTwips); }

bool looksLikeSwf(const QByteArray& b)
{
    return b.size() >= 3 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

namespace {
// Takes the first maxOut bytes unpacked, and no more.
swf::Sink prefixInto(QByteArray& out, qsizetype maxOut)
{
    return [&out, maxOut](const char* d, qsizetype n) {
        out.append(d, std::min(n, maxOut - out.size()));
        return out.size() < maxOut;
    };
}
} // namespace

QByteArray inflatePrefix(const char* data, qsizetype size, qsizetype maxOut)
{
    QByteArray out;
    if (size <= 0 || maxOut <= 0) return out;
    swf::unpackZlib(swf::bytesReader(QByteArray::fromRawData(data, size)), prefixInto(out, maxOut));
    return out;
}

QByteArray unpackLzmaPrefix(const char* props, const char* data, qsizetype size, qsizetype maxOut)
{
    QByteArray out;
    if (size <= 0 || maxOut <= 0) return out;
    // Only the first maxOut bytes are wanted, and nothing in them reaches further back than that.
    swf::unpackLzma(swf::bytesReader(QByteArray::fromRawData(data, size)), reinterpret_cast<const uchar*>(props),
                    quint64(maxOut), prefixInto(out, maxOut));
    return out;
}

SwfInfo readSwfInfo(const QByteArray& bytes)
{
    SwfInfo info;
    if (!looksLikeSwf(bytes) || bytes.size() < 8) return info;
    info.signature = bytes[0];
    info.version = uint8_t(bytes[3]);
    swf::ByteReader head(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    head.seek(4);
    info.fileLength = head.u32();

    QByteArray body;
    if (info.signature == 'F') body = bytes.mid(8, kHeaderBytesWanted);
    else if (info.signature == 'C') body = inflatePrefix(bytes.constData() + 8, bytes.size() - 8, kHeaderBytesWanted);
    else if (bytes.size() > kLzmaDataAt)
        body = unpackLzmaPrefix(bytes.constData() + kLzmaPropsAt, bytes.constData() + kLzmaDataAt,
                                bytes.size() - kLzmaDataAt, kHeaderBytesWanted);

    auto* d = reinterpret_cast<const unsigned char*>(body.constData());
    swf::BitReader bits(d, std::size_t(body.size()));
    int nbits = int(bits.ubits(5));
    info.xMinTwips = bits.sbits(nbits);
    info.xMaxTwips = bits.sbits(nbits);
    info.yMinTwips = bits.sbits(nbits);
    info.yMaxTwips = bits.sbits(nbits);
    if (bits.overrun()) return info;
    swf::ByteReader r(d, std::size_t(body.size()));
    r.seek(bits.nextByte());
    uint16_t rate = r.u16();
    info.frameRate = rate / 256.0;
    info.frameCount = r.u16();
    if (r.overrun()) return info;
    info.valid = true;
    readFirstFrameTags(r, info);
    return info;
}

SwfInfo readSwfInfoFile(const QString& path)
{
    QByteArray start;
    if (readFileStart(path, 8 + kHeaderBytesWanted + 32, start) != FileStart::Read || !looksLikeSwf(start)) return {};
    // A packed movie needs more of its packed bytes for the same header.
    if (start[0] != 'F' && readFileStart(path, 8 + kCompressedReadLimit, start) != FileStart::Read) return {};
    return readSwfInfo(start);
}

} // namespace station
