#include "clsSWFHeaderParser.h"
#include "core/shared/file_notice.h"
#include "platform/file_start.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace station {

namespace {

// (max - min) / 20 twips in whole pixels, a tie to the even one, kept within a 16-bit whole number.
int pixels(uint32_t min, uint32_t max)
{
    double v = std::nearbyint((double(max) - double(min)) / 20.0);
    return int(std::clamp(v, double(std::numeric_limits<int16_t>::min()), double(std::numeric_limits<int16_t>::max())));
}

} // namespace

void clsSWFHeaderParser::OpenSwf(const QString& Path)
{
    size_ = 0;
    open_ = false;
    // Only the first bytes up to the frame count are ever read. They are copied out at once: the file is free
    // again at this point, and a file that shrinks or changes afterwards cannot hurt the reader.
    QByteArray start;
    // The header is read when an overlay starts and at every step of a movie-ad rotation: what cannot be read is
    // told in a notice, which nobody has to answer.
    const FileStart how = readFileStart(Path, qsizetype(head_.size()), start);
    shared::noticeUnreadable(how, Path);
    if (how != FileStart::Read) return;
    size_ = std::min(std::size_t(start.size()), head_.size());
    std::memcpy(head_.data(), start.constData(), size_);
    open_ = true;
}

uint8_t clsSWFHeaderParser::byteAt(std::size_t offset) const
{
    return open_ && offset < size_ ? head_[offset] : 0;
}

bool clsSWFHeaderParser::CompressionState() const { return byteAt(0) == 'C'; }

int clsSWFHeaderParser::Version() const { return byteAt(3); }

uint32_t clsSWFHeaderParser::DecompressedLength() const
{
    return uint32_t(byteAt(4)) | uint32_t(byteAt(5)) << 8 | uint32_t(byteAt(6)) << 16 | uint32_t(byteAt(7)) << 24;
}

// The rectangle as the header holds it in bytes 8 to 16: 5 bits of field width, then the four fields, most
// significant bit first. Bits beyond byte 16 are not read: they count as 0.
void clsSWFHeaderParser::frameSize(uint32_t& xMin, uint32_t& xMax, uint32_t& yMin, uint32_t& yMax) const
{
    int bit = 0;
    auto take = [&](int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            unsigned b = bit < 72 ? (byteAt(8 + std::size_t(bit / 8)) >> (7 - bit % 8)) & 1u : 0u;
            v = (v << 1) | b;
        }
        return v;
    };
    int nbits = int(take(5));
    xMin = take(nbits);
    xMax = take(nbits);
    yMin = take(nbits);
    yMax = take(nbits);
}

int clsSWFHeaderParser::WidthDimension() const
{
    if (!open_) return 0;
    uint32_t x0, x1, y0, y1;
    frameSize(x0, x1, y0, y1);
    return pixels(x0, x1);
}

int clsSWFHeaderParser::HeightDimension() const
{
    if (!open_) return 0;
    uint32_t x0, x1, y0, y1;
    frameSize(x0, x1, y0, y1);
    return pixels(y0, y1);
}

// Every version keeps the whole frames per second in byte 18 and the frame count in bytes 19 and 20.
int clsSWFHeaderParser::FrameRate() const { return byteAt(18); }

int clsSWFHeaderParser::FrameCount() const { return byteAt(19) | byteAt(20) << 8; }

} // namespace station
