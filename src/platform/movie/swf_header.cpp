#include "swf_header.h"
#include "swf_bits.h"
#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <zlib.h>

namespace station {

namespace {

constexpr qsizetype kHeaderBytesWanted = 64 * 1024;   // enough for the header and the tags of the first frame
constexpr qsizetype kCompressedReadLimit = 1024 * 1024;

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

QByteArray inflatePrefix(const char* data, qsizetype size, qsizetype maxOut)
{
    QByteArray out;
    if (size <= 0 || maxOut <= 0) return out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return out;
    out.resize(maxOut);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(std::min<qsizetype>(size, std::numeric_limits<uInt>::max()));
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(maxOut);
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0 && z.avail_in > 0) rc = inflate(&z, Z_SYNC_FLUSH);
    out.resize(qsizetype(maxOut - z.avail_out));
    inflateEnd(&z);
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
    else return info;   // LZMA: not read here; the player itself can still play it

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
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QByteArray start = f.read(8);
    if (!looksLikeSwf(start)) return {};
    qsizetype more = start[0] == 'F' ? kHeaderBytesWanted + 32 : kCompressedReadLimit;
    return readSwfInfo(start + f.read(more));
}

} // namespace station
