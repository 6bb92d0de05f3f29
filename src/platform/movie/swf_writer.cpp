/*
 * Builds movies byte by byte: Actions gathers action records into one byte string, and Writer
 * gathers tags (shapes, a font, text fields, placements, actions, frame ends) into tags_, taking
 * character ids from one counter that shapes, the font and text fields share. finish then puts the
 * stage rectangle, frame rate and frame count before the tags, appends End, and wraps the body in
 * an "FWS", "CWS" or "ZWS" header, packing it with zlib or LZMA. BitWriter and signedBits serve
 * the bit-packed records (rectangles, matrices, shape edges); every multibyte number is written
 * little-endian.
 */
#include "swf_writer.h"
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <lzma.h>
#include <zlib.h>

namespace station::swf {

namespace {

// Packs bits most significant first; bytes() pads a partial last byte with zero bits at the low
// end, so the three bits 101 come out as 0xA0.
class BitWriter {
public:
    void ubits(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = uint8_t((acc_ << 1) | ((v >> i) & 1u));
            if (++count_ == 8) flush();
        }
    }
    // Keeps only the low n bits of the two's complement, so -1 in 3 bits is 111; the n >= 32 case
    // avoids shifting a 32-bit value by 32.
    void sbits(int32_t v, int n) { ubits(uint32_t(v) & (n >= 32 ? ~0u : ((1u << n) - 1)), n); }
    QByteArray bytes()
    {
        if (count_) {
            acc_ = uint8_t(acc_ << (8 - count_));
            flush();
        }
        return out_;
    }

private:
    void flush()
    {
        out_.append(char(acc_));
        acc_ = 0;
        count_ = 0;
    }
    QByteArray out_;
    uint8_t acc_ = 0;
    int count_ = 0;
};

// The fewest bits that hold v as a signed field, at most 32: 0 and -1 need 1, 1 needs 2, and 20
// needs 6 (5 bits reach only -16..15).
int signedBits(int32_t v)
{
    int n = 1;
    while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1)))) ++n;
    return n;
}

// The widest of the values, and never less than 1, since all of them share one field width.
int signedBits(std::initializer_list<int32_t> values)
{
    int n = 1;
    for (int32_t v : values) n = std::max(n, signedBits(v));
    return n;
}

void u16(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void u32(QByteArray& b, uint32_t v)
{
    u16(b, int(v & 0xffff));
    u16(b, int(v >> 16));
}

void str(QByteArray& b, const QString& s)
{
    b.append(s.toUtf8());
    b.append('\0');
}

// Twenty twips per pixel, with halves rounded away from zero: 10.5 px gives 210.
int twips(double px) { return int(std::lround(px * 20)); }

QByteArray rgba(const QColor& c)
{
    QByteArray b;
    b.append(char(c.red()));
    b.append(char(c.green()));
    b.append(char(c.blue()));
    b.append(char(c.alpha()));
    return b;
}

QByteArray matrixRecord(QPointF at)
{
    BitWriter w;
    int x = twips(at.x()), y = twips(at.y());
    w.ubits(0, 1);   // no scale
    w.ubits(0, 1);   // no rotation
    // A translate width of 0 means no translate values follow, which the reader takes as the
    // origin.
    int n = (x == 0 && y == 0) ? 0 : signedBits({x, y});
    w.ubits(uint32_t(n), 5);
    if (n) {
        w.sbits(x, n);
        w.sbits(y, n);
    }
    return w.bytes();
}

} // namespace

// Holds a value inside what a signed rectangle field can store, so the width signedBits gives
// stays within the 5-bit count.
int fieldTwips(qint64 v) { return int(std::clamp<qint64>(v, kMinFieldTwips, kMaxFieldTwips)); }

QByteArray rectRecord(int xMin, int xMax, int yMin, int yMax)
{
    // The field width is stored in 5 bits, so no field is wider than 31 bits: values beyond are held at its ends
    // rather than written as a width of 0 that would make the rest of the movie unreadable.
    xMin = fieldTwips(xMin), xMax = fieldTwips(xMax), yMin = fieldTwips(yMin), yMax = fieldTwips(yMax);
    BitWriter w;
    // One width serves all four values, taken from the widest: a 550 by 400 px stage (0, 11000, 0,
    // 8000 twips) needs 15 bits.
    int n = signedBits({xMin, xMax, yMin, yMax});
    w.ubits(uint32_t(n), 5);
    w.sbits(xMin, n);
    w.sbits(xMax, n);
    w.sbits(yMin, n);
    w.sbits(yMax, n);
    return w.bytes();
}

// --- Actions ---------------------------------------------------------------------------------------------

Actions& Actions::record(uint8_t code, const QByteArray& body)
{
    // Records with a body carry a two-byte length after their code; op writes bare one-byte codes
    // without one.
    code_.append(char(code));
    u16(code_, int(body.size()));
    code_.append(body);
    return *this;
}

Actions& Actions::push(const QString& text)
{
    // Push type 0 is a string, stored as UTF-8 with its closing NUL.
    QByteArray b(1, '\0');
    str(b, text);
    return record(0x96, b);
}

Actions& Actions::push(double number)
{
    // Doubles are stored as two little-endian words, the high word first.
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    QByteArray b(1, '\6');
    // 1.0 (0x3FF0000000000000) is written 00 00 F0 3F 00 00 00 00.
    u32(b, uint32_t(bits >> 32));
    u32(b, uint32_t(bits));
    return record(0x96, b);
}

Actions& Actions::pushInt(int number)
{
    // Push type 7 is a 32-bit integer; negative numbers go in as their two's complement.
    QByteArray b(1, '\7');
    u32(b, uint32_t(number));
    return record(0x96, b);
}

Actions& Actions::pushNull() { return record(0x96, QByteArray(1, '\2')); }
Actions& Actions::pushUndefined() { return record(0x96, QByteArray(1, '\3')); }

Actions& Actions::op(uint8_t code)
{
    code_.append(char(code));
    return *this;
}

Actions& Actions::getUrl(const QString& url, const QString& target)
{
    QByteArray b;
    str(b, url);
    str(b, target);
    return record(0x83, b);
}

// The frame is counted from 0 and stored in 16 bits.
Actions& Actions::gotoFrame(int frame0)
{
    QByteArray b;
    u16(b, frame0);
    return record(0x81, b);
}

Actions& Actions::getUrl2(int method)
{
    // Only the low two bits of method are kept.
    return record(0x9A, QByteArray(1, char(method & 3)));
}

Actions& Actions::jump(int offset)
{
    QByteArray b;
    // The offset goes in as 16-bit two's complement: -5 becomes FB FF.
    u16(b, offset & 0xffff);
    return record(0x99, b);
}

// The record holds only the name, the parameters and the body's length; the body's code follows it
// directly, outside the record's own length. An empty name writes only its NUL.
Actions& Actions::defineFunction(const QString& name, const QStringList& params, const Actions& body)
{
    QByteArray b;
    str(b, name);
    u16(b, int(params.size()));
    for (const QString& p : params) str(b, p);
    u16(b, int(body.code().size()));
    record(0x9B, b);
    code_.append(body.code());
    return *this;
}

Actions& Actions::append(const Actions& other)
{
    code_.append(other.code_);
    return *this;
}

// --- Writer ----------------------------------------------------------------------------------------------

Writer::Writer(int version, QSize size, double frameRate) : version_(version), size_(size), rate_(frameRate) {}

void Writer::tag(int code, const QByteArray& body)
{
    // Bodies under 63 bytes fit the length into the low six bits; 63 in those bits means a 32-bit
    // length follows. A background tag (code 9, 3 bytes) becomes (9 << 6) | 3 = 0x0243, written 43
    // 02.
    if (body.size() < 0x3f) {
        u16(tags_, (code << 6) | int(body.size()));
    } else {
        u16(tags_, (code << 6) | 0x3f);
        u32(tags_, uint32_t(body.size()));
    }
    tags_.append(body);
}

void Writer::setFileAttributes(bool actionScript3, bool useNetwork)
{
    QByteArray b;
    // Four bytes of flags: 0x08 for ActionScript 3, 0x01 for network use.
    u32(b, (actionScript3 ? 0x08u : 0u) | (useNetwork ? 0x01u : 0u));
    tag(69, b);
}

void Writer::setBackground(const QColor& c)
{
    QByteArray b;
    b.append(char(c.red()));
    b.append(char(c.green()));
    b.append(char(c.blue()));
    tag(9, b);
}

int Writer::defineRect(const QRectF& r, const QColor& fill)
{
    int id = nextId_++;
    // Width and height are rounded on their own, so the right edge is x0 + w rather than the
    // rounded right side.
    int x0 = twips(r.left()), y0 = twips(r.top()), w = twips(r.width()), h = twips(r.height());
    QByteArray b;
    u16(b, id);
    b.append(rectRecord(x0, x0 + w, y0, y0 + h));
    b.append(char(1));   // one fill style: solid
    b.append(char(0));
    b.append(rgba(fill));
    b.append(char(0));   // no line styles
    BitWriter s;
    s.ubits(1, 4);       // fill index bits
    s.ubits(0, 4);       // line index bits
    // Style change: fill style 1, move to the top left corner.
    int mb = signedBits({x0, y0});
    s.ubits(0, 1);
    s.ubits(0b00101, 5);
    // The move-to values share one width taken from x0 and y0; at the origin each still takes one
    // bit.
    s.ubits(uint32_t(mb), 5);
    s.sbits(x0, mb);
    s.sbits(y0, mb);
    s.ubits(1, 1);       // fill style 1
    const int edges[4][2] = {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
    for (const auto& e : edges) {
        // The width is stored as nb - 2 in four bits, so it is at least 2: a 100 px side (2000
        // twips) needs 12 bits, stored as 10. The four edges go right, down, left and up, ending
        // where they began.
        int nb = std::max(2, signedBits({e[0], e[1]}));
        s.ubits(1, 1);   // edge
        s.ubits(1, 1);   // straight
        s.ubits(uint32_t(nb - 2), 4);
        s.ubits(1, 1);   // general line
        s.sbits(e[0], nb);
        s.sbits(e[1], nb);
    }
    // Six zero bits: a non-edge record with no flags set ends the shape.
    s.ubits(0, 6);       // end of shape
    b.append(s.bytes());
    tag(32, b);          // DefineShape3 (colours with alpha)
    return id;
}

int Writer::defineText(const QRectF& r, const QString& variable, const QString& initialText, int heightPx,
                       const QColor& colour)
{
    // The first text field defines the font before its own tag, so every field that follows shares
    // fontId_.
    if (!fontId_) {
        // A device font without glyphs: the player draws the text with its own sans-serif face.
        fontId_ = nextId_++;
        QByteArray f;
        u16(f, fontId_);
        f.append(char(0x04));   // wide codes
        f.append(char(1));      // language: Latin
        QByteArray name("_sans");
        f.append(char(name.size()));
        f.append(name);
        u16(f, 0);              // no glyphs
        u16(f, 2);              // code table right after this offset
        tag(48, f);             // DefineFont2
    }
    int id = nextId_++;
    QByteArray b;
    u16(b, id);
    b.append(rectRecord(twips(r.left()), twips(r.right()), twips(r.top()), twips(r.bottom())));
    bool hasText = !initialText.isEmpty();
    b.append(char((hasText ? 0x80 : 0) | 0x08 | 0x04 | 0x01));   // text, read-only, colour, font
    b.append(char(0x10));                                         // not selectable
    u16(b, fontId_);
    u16(b, twips(heightPx));
    b.append(rgba(colour));
    // The variable name is always written; the initial text only when the 0x80 flag says it is
    // there.
    str(b, variable);
    if (hasText) str(b, initialText);
    tag(37, b);
    return id;
}

void Writer::place(int character, int depth, QPointF at, const QString& name)
{
    QByteArray b;
    // 0x02 places a character, 0x04 gives a matrix, 0x20 gives a name.
    b.append(char(0x02 | 0x04 | (name.isEmpty() ? 0 : 0x20)));
    u16(b, depth);
    u16(b, character);
    b.append(matrixRecord(at));
    if (!name.isEmpty()) str(b, name);
    tag(26, b);
}

void Writer::move(int depth, QPointF at)
{
    QByteArray b;
    // 0x01 moves whatever already stands at that depth, with 0x04 giving its new matrix; the
    // character is left as it is.
    b.append(char(0x01 | 0x04));
    u16(b, depth);
    b.append(matrixRecord(at));
    tag(26, b);
}

void Writer::remove(int depth)
{
    QByteArray b;
    u16(b, depth);
    tag(28, b);
}

void Writer::doAction(const Actions& actions)
{
    QByteArray b = actions.code();
    // The action list ends with a zero byte.
    b.append('\0');
    tag(12, b);
}

void Writer::showFrame()
{
    tag(1, {});
    // Each frame counted here becomes the frame count finish writes.
    ++frames_;
}

namespace {

QByteArray zlibPacked(const QByteArray& body)
{
    // compressBound gives room for the worst case; the array is cut to the length compress2
    // reports.
    uLongf len = compressBound(uLong(body.size()));
    QByteArray z(qsizetype(len), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(body.constData()),
              uLong(body.size()), 9);
    z.resize(qsizetype(len));
    return z;
}

// The packed length, the 5 bytes of LZMA properties and the raw LZMA data, as a "ZWS" movie stores them after its
// length. Like the movies the authoring tools write, the data has no end marker: the movie's length tells where it
// ends. The dictionary is larger than a reader needs for the header, as real movies' dictionaries are.
QByteArray lzmaPacked(const QByteArray& body)
{
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 6);
    opt.dict_size = 1u << 20;
    opt.ext_flags = 0;
    opt.ext_size_low = opt.ext_size_high = 0;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    uint8_t props[5] = {};
    lzma_filter plain = {LZMA_FILTER_LZMA1, &opt};
    if (lzma_properties_encode(&plain, props) != LZMA_OK) return {};
    QByteArray data(body.size() + body.size() / 2 + 1024, '\0');
    std::size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(body.constData()),
                               std::size_t(body.size()), reinterpret_cast<uint8_t*>(data.data()), &written,
                               std::size_t(data.size()))
        != LZMA_OK)
        return {};
    data.resize(qsizetype(written));
    QByteArray out;
    // The length stored here counts the raw LZMA data only, not the 5 property bytes written after
    // it.
    u32(out, uint32_t(data.size()));
    out.append(reinterpret_cast<const char*>(props), 5);
    return out + data;
}

} // namespace

QByteArray Writer::finish(Packing packing) const
{
    // The stage is size_ in twips, clamped per field; the rate is 8.8 fixed point, so 12 fps
    // becomes 3072, written 00 0C.
    QByteArray body = rectRecord(0, fieldTwips(qint64(size_.width()) * 20), 0, fieldTwips(qint64(size_.height()) * 20));
    u16(body, int(std::lround(rate_ * 256)) & 0xffff);
    u16(body, frames_);
    body.append(tags_);
    u16(body, 0);   // End
    QByteArray out(packing == Packing::Zlib ? "CWS" : packing == Packing::Lzma ? "ZWS" : "FWS");
    out.append(char(version_));
    // The declared length is 8 plus the unpacked body, whatever the packing: it is the length
    // after unpacking.
    u32(out, uint32_t(8 + body.size()));
    switch (packing) {
    case Packing::Plain: break;
    case Packing::Zlib: return out + zlibPacked(body);
    case Packing::Lzma: return out + lzmaPacked(body);
    }
    return out + body;
}

} // namespace station::swf
