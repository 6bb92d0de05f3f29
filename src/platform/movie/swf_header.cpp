#include "swf_header.h"
#include "swf_bits.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace station {

namespace {

constexpr qsizetype kHeaderBytesWanted = 64 * 1024;   // enough for the header and the tags of the first frame
constexpr qsizetype kCompressedReadLimit = 1024 * 1024;
// "ZWS": signature and version, the unpacked length, the packed length, 5 bytes of LZMA properties, then the data.
constexpr qsizetype kLzmaPropsAt = 12, kLzmaDataAt = 17;
constexpr quint64 kUnknownLength = ~quint64(0);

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

QByteArray unpackLzmaPrefix(const char* props, const char* data, qsizetype size, quint64 unpackedSize,
                            qsizetype maxOut)
{
    QByteArray out;
    if (size <= 0 || maxOut <= 0) return out;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const uint8_t*>(props), 5) != LZMA_OK)
        return out;
    filters[0].id = LZMA_FILTER_LZMA1EXT;   // the same properties, with the length below
    auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
    // Only the first maxOut bytes are wanted, and nothing in them can reach further back than that: a smaller
    // dictionary decodes them alike and keeps a hostile dictionary size from asking for gigabytes.
    uint32_t wanted = uint32_t(std::min<qsizetype>(maxOut, qsizetype(1) << 30));
    opt->dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, std::min(opt->dict_size, wanted));
    // The data may or may not close with an end marker; it ends at the movie's length when that is known.
    opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    opt->ext_size_low = uint32_t(unpackedSize);
    opt->ext_size_high = uint32_t(unpackedSize >> 32);
    lzma_stream z = LZMA_STREAM_INIT;
    lzma_ret rc = lzma_raw_decoder(&z, filters);
    free(opt);
    if (rc != LZMA_OK) return out;
    out.resize(maxOut);
    z.next_in = reinterpret_cast<const uint8_t*>(data);
    z.avail_in = std::size_t(size);
    z.next_out = reinterpret_cast<uint8_t*>(out.data());
    z.avail_out = std::size_t(maxOut);
    while (rc == LZMA_OK && z.avail_out > 0 && z.avail_in > 0) rc = lzma_code(&z, LZMA_RUN);
    out.resize(maxOut - qsizetype(z.avail_out));
    lzma_end(&z);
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
                                bytes.size() - kLzmaDataAt, info.fileLength > 8 ? info.fileLength - 8 : kUnknownLength,
                                kHeaderBytesWanted);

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
