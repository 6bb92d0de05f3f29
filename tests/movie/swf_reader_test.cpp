// The platform's own reading of movie headers, and the writer it is checked against.
#include "platform/movie/swf_header.h"
#include "platform/movie/swf_host.h"
#include "support/special_files.h"
#include "swf_fixtures.h"
#include "tools/demo_movies.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>
#include <lzma.h>

using namespace station;
using namespace station::testing;

namespace {

// One packing with the first byte of its signature and the three-letter name used in failure
// messages.
struct PackingCase {
    swf::Packing packing;
    char signature;
    const char* name;
};
// Raw LZMA data closed by an end marker, as some tools write it, with the properties a movie stores.
QByteArray lzmaWithEndMarker(const QByteArray& body, QByteArray& props)
{
    // `lzma_properties_encode` fills the five property bytes a movie stores ahead of its data; the
    // output buffer of twice the body plus 1024 bytes leaves room for data that does not shrink.
    // On any liblzma failure the function returns an empty array, which the caller asserts
    // against.
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 1);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    props = QByteArray(5, '\0');
    if (lzma_properties_encode(&filters[0], reinterpret_cast<uint8_t*>(props.data())) != LZMA_OK) return {};
    QByteArray out(body.size() * 2 + 1024, '\0');
    std::size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(body.constData()),
                               std::size_t(body.size()), reinterpret_cast<uint8_t*>(out.data()), &written,
                               std::size_t(out.size()))
        != LZMA_OK)
        return {};
    // Trimmed to the bytes the encoder reported writing, so the caller can use the size as the
    // packed length.
    out.resize(qsizetype(written));
    return out;
}

// The signature letters F, C and Z are the first byte each packing writes, checked against the
// writer in the first test.
const PackingCase kPackings[] = {
    {swf::Packing::Plain, 'F', "FWS"},
    {swf::Packing::Zlib, 'C', "CWS"},
    {swf::Packing::Lzma, 'Z', "ZWS"},
};

} // namespace

// Every header field must come back the same from each packing. The rate is held in 8.8 fixed
// point, hence the 1/256 tolerance: 29.97 × 256 = 7672.32 is stored as 7672, read back as
// 29.96875.
TEST(SwfInfo, ReadsWhatTheWriterWrote)
{
    for (const auto& p : kPackings) {
        TestMovie m;
        m.frames = 37;
        m.fps = 29.97;
        m.size = {640, 360};
        m.background = QColor(10, 20, 30);
        m.packing = p.packing;
        QByteArray bytes = m.bytes();
        ASSERT_TRUE(bytes.startsWith(QByteArray(1, p.signature) + "WS")) << p.name;
        SwfInfo info = readSwfInfo(bytes);
        ASSERT_TRUE(info.valid) << p.name;
        EXPECT_EQ(info.signature, p.signature);
        EXPECT_EQ(info.version, 8) << p.name;
        EXPECT_EQ(info.widthPixels(), 640) << p.name;
        EXPECT_EQ(info.heightPixels(), 360) << p.name;
        EXPECT_NEAR(info.frameRate, 29.97, 1.0 / 256) << p.name;
        EXPECT_EQ(info.frameCount, 37) << p.name;
        EXPECT_FALSE(info.as3) << p.name;
        ASSERT_TRUE(info.hasBackground) << p.name;
        EXPECT_EQ(info.background, QColor(10, 20, 30)) << p.name;
    }
}

// For zlib and LZMA movies the header's length is the unpacked length, which must equal the byte
// count of the same movie written plain; `m` is copied from `plain` so both hold the same tags.
TEST(SwfInfo, PackedLengthIsTheUnpackedLength)
{
    TestMovie plain;
    plain.textField = true;
    for (swf::Packing packing : {swf::Packing::Zlib, swf::Packing::Lzma}) {
        TestMovie m = plain;
        m.packing = packing;
        EXPECT_EQ(readSwfInfo(m.bytes()).fileLength, uint32_t(plain.bytes().size())) << int(packing);
    }
}

// The ActionScript 3 flag sits in a tag after the header, so finding it in every packing means the
// reader unpacks far enough to reach that tag.
TEST(SwfInfo, SeesActionScript3Movies)
{
    for (const auto& p : kPackings) {
        swf::Writer w(10, {100, 100}, 30);
        w.setFileAttributes(true, false);
        w.showFrame();
        SwfInfo info = readSwfInfo(w.finish(p.packing));
        EXPECT_TRUE(info.valid) << p.name;
        EXPECT_TRUE(info.as3) << p.name;
        EXPECT_EQ(info.frameCount, 1) << p.name;
    }
}

TEST(SwfInfo, LzmaMovieWithAHugeDictionaryStillReads)
{
    // The dictionary size in the properties may be anything up to 4 GB; the header needs only a little of it.
    TestMovie m;
    m.packing = swf::Packing::Lzma;
    m.frames = 12;
    QByteArray bytes = m.bytes();
    bytes.replace(13, 4, QByteArray(4, '\xff'));   // bytes 13 to 16: the dictionary size
    SwfInfo info = readSwfInfo(bytes);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.frameCount, 12);
}

// The body is the plain movie without its 8-byte signature and length; the LZMA movie is rebuilt
// by hand as signature and version, unpacked length, packed length, properties, then the data. It
// is tried with the true length and with 0.
TEST(SwfInfo, LzmaMovieWithAnEndMarkerOrAnUnknownLengthReads)
{
    // Some tools close the data with an end marker; a length field of 0 leaves the marker to end the data.
    QByteArray body = TestMovie().bytes().mid(8), props;
    QByteArray closed = lzmaWithEndMarker(body, props);
    ASSERT_FALSE(closed.isEmpty());
    for (quint32 length : {quint32(8 + body.size()), quint32(0)}) {
        QByteArray movie("ZWS\x08", 4);
        for (int i = 0; i < 4; ++i) movie.append(char(length >> (8 * i)));
        for (int i = 0; i < 4; ++i) movie.append(char(closed.size() >> (8 * i)));
        SwfInfo info = readSwfInfo(movie + props + closed);
        ASSERT_TRUE(info.valid) << length;
        EXPECT_EQ(info.frameCount, 10) << length;
    }
}

// Every prefix shorter than the whole movie is read. For plain movies the header is valid from
// exactly 20 bytes on; for packed ones no threshold is fixed, but any prefix read as valid must
// still report the true 10 frames.
TEST(SwfInfo, EveryTruncationIsSafe)
{
    for (const auto& p : kPackings) {
        TestMovie m;
        m.packing = p.packing;
        m.textField = true;
        QByteArray whole = m.bytes();
        for (qsizetype n = 0; n < whole.size(); ++n) {
            SwfInfo info = readSwfInfo(whole.left(n));   // ASan build: no read past the end
            // 8 bytes of signature and length, 8 of rectangle (13-bit fields), 4 of rate and count.
            if (p.packing == swf::Packing::Plain) {
                EXPECT_EQ(info.valid, n >= 20) << n;
            }
            if (info.valid) {
                EXPECT_EQ(info.frameCount, 10) << p.name << " " << n;
            }
        }
        EXPECT_TRUE(readSwfInfo(whole).valid) << p.name;
    }
}

// None of these paths may hold the reader up, and only the regular file reads as a movie.
TEST(SwfInfo, FilesThatAreNoRegularFilesReadNothingWithoutBlocking)
{
    QTemporaryDir dir;
    QString fifo = dir.filePath("pipe.swf");
    ASSERT_TRUE(makeFifo(fifo));
    SocketFile socket(dir.filePath("socket.swf"));
    ASSERT_TRUE(socket.ok());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.swf"));
    TestMovie m;
    m.packing = swf::Packing::Lzma;
    m.save(dir.filePath("movie.swf"));
    struct { const char* name; QString path; bool valid; } cases[] = {
        {"fifo", fifo, false},
        {"socket", dir.filePath("socket.swf"), false},
        {"folder", dir.filePath("folder.swf"), false},
        {"device", "/dev/zero", false},
        {"missing", dir.filePath("none.swf"), false},
        {"empty path", QString(), false},
        {"movie", dir.filePath("movie.swf"), true},
    };
    // Each case runs with a `FifoRescue` on the fifo; if `rescued()` is true afterwards, the
    // reader blocked opening the path.
    for (const auto& c : cases) {
        FifoRescue rescue(fifo);
        SwfInfo info = readSwfInfoFile(c.path);
        EXPECT_FALSE(rescue.rescued()) << c.name << ": the reader blocked opening it";
        EXPECT_EQ(info.valid, c.valid) << c.name;
    }
}

// These bytes only need to come back with a count that is not negative; the random loop below
// checks nothing and passes as long as reading returns.
TEST(SwfInfo, HostileBytesGiveNoValidHeaderOrAHarmlessOne)
{
    struct { const char* name; QByteArray bytes; } cases[] = {
        {"empty", {}},
        {"signature only", "FWS"},
        {"not a movie", QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24)},
        {"widest rectangle, nothing after", QByteArray("FWS\x08\x20\x00\x00\x00\xff", 9)},
        {"compressed garbage", QByteArray("CWS\x08\x20\x00\x00\x00garbage-not-zlib", 24)},
        {"lzma, cut in the properties", QByteArray("ZWS\x0d\x20\x00\x00\x00\x00\x00\x00\x00\x5d\x00\x00", 15)},
        {"lzma, impossible properties", QByteArray("ZWS\x0d\x20\x00\x00\x00\x10\x00\x00\x00\xff\x00\x00\x01\x00" "abcdefgh", 25)},
        {"lzma garbage", QByteArray("ZWS\x0d\x20\x00\x00\x00\x10\x00\x00\x00\x5d\x00\x00\x01\x00garbage-not-lzma", 33)},
        {"tag longer than the file", QByteArray("FWS\x08\x20\x00\x00\x00\x08\x00\x0c\x01\x00\x7f\x11\xff\xff\xff\x7f", 19)},
    };
    for (const auto& c : cases) {
        SwfInfo info = readSwfInfo(c.bytes);
        EXPECT_GE(info.frameCount, 0) << c.name;
    }
    QRandomGenerator rng(42);
    // 2000 buffers of 1 to 79 bytes from the fixed seed 42; the first byte cycles through F, C and
    // Z, and "WS" follows when there is room, so most reach the plain, zlib and LZMA paths past
    // the signature check.
    for (int i = 0; i < 2000; ++i) {
        QByteArray b(rng.bounded(1, 80), '\0');
        for (char& ch : b) ch = char(rng.bounded(256));
        b[0] = "FCZ"[i % 3];
        if (b.size() > 2) b[1] = 'W', b[2] = 'S';
        readSwfInfo(b);
    }
}

// A name with no level gains "_level1." (or "_level1" before a slash path), and an existing level
// is raised by one, as in "_level2.clip.text" to "_level3.clip.text".
TEST(SwfHost, VariablePathsMoveUpOneLevel)
{
    struct { const char* name; const char* path; } cases[] = {
        {"text1", "_level1.text1"},
        {"_level0.text1", "_level1.text1"},
        {"_levelO.text1", "_level1.text1"},   // a level that is no number reads as 0
        {"_level2.clip.text", "_level3.clip.text"},
        {"_level0", "_level1"},
        {"/:text1", "_level1/:text1"},
        {"clip.sub.var", "_level1.clip.sub.var"},
    };
    for (const auto& c : cases) EXPECT_EQ(hostVariablePath(c.name), c.path) << c.name;
}

// The host is built from the movie's header info and its address; it must carry the movie's stage,
// rate and background, have one frame and be at least version 8.
TEST(SwfHost, HostHasTheStageOfItsMovie)
{
    TestMovie m;
    m.size = {300, 150};
    m.fps = 15;
    m.background = QColor(1, 2, 3);
    for (const auto& p : kPackings) {
        m.packing = p.packing;
        SwfInfo host = readSwfInfo(buildHostMovie(readSwfInfo(m.bytes()), "file:///tmp/a.swf"));
        ASSERT_TRUE(host.valid) << p.name;
        EXPECT_EQ(host.widthPixels(), 300) << p.name;
        EXPECT_EQ(host.heightPixels(), 150) << p.name;
        EXPECT_DOUBLE_EQ(host.frameRate, 15) << p.name;
        EXPECT_EQ(host.frameCount, 1) << p.name;
        EXPECT_EQ(host.background, QColor(1, 2, 3)) << p.name;
        EXPECT_GE(host.version, 8) << p.name;   // ExternalInterface needs version 8
    }
}

namespace {

// A plain movie of one frame whose header declares the stage (xMin, xMax, yMin, yMax in twips) as given.
QByteArray movieDeclaring(int xMin, int xMax, int yMin, int yMax, double fps)
{
    // The rate is written in 8.8 fixed point, little-endian: 24 fps gives 6144, stored as bytes
    // 0x00 and 0x18. The frame count follows as two bytes, and the length written is 8 plus the
    // body size.
    QByteArray body = swf::rectRecord(xMin, xMax, yMin, yMax);
    const int rate = int(fps * 256), frames = 1;
    body.append(char(rate & 0xff)).append(char(rate >> 8)).append(char(frames)).append(char(0));
    body.append(QByteArray("\x40\x00\x00\x00", 4));   // ShowFrame, End
    QByteArray out("FWS\x08", 4);
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i) out.append(char(length >> (8 * i)));
    return out + body;
}

} // namespace

// However large a stage an ActionScript 2 movie declares, its host is a movie the player can read, at the movie's
// rate, with the stage held at what the host's rectangle can hold.
TEST(SwfHost, HostOfAHugeStageStillReads)
{
    // Twips are twentieths of a pixel, so the ordinary 8000 × 6000 stage is 400 × 300 pixels. The
    // widest case runs from -21 to 2^30 - 1, a width of 2^30 + 20 twips; every stage about 2^30
    // twips or more comes out at `kMaxStagePixels`.
    constexpr int kMin = -(1 << 30), kMax = (1 << 30) - 1;
    struct {
        const char* name;
        int xMin, xMax, yMin, yMax;
        int width, height;   // the host's stage in pixels
    } cases[] = {
        {"ordinary", 0, 8000, 0, 6000, 400, 300},
        {"just under 2^30 twips wide", 0, kMax, 0, 6000, kMaxStagePixels, 300},
        {"2^30 twips wide", -1, kMax, 0, 6000, kMaxStagePixels, 300},
        {"2^30 + 20 twips wide", -21, kMax, 0, 6000, kMaxStagePixels, 300},
        {"widest and tallest the header holds", kMin, kMax, kMin, kMax, kMaxStagePixels, kMaxStagePixels},
        {"tall only", 0, 8000, kMin, kMax, 400, kMaxStagePixels},
    };
    // The movie must read as valid before its host is built, and the rate of 24 and single frame
    // must survive however large the stage is.
    for (const auto& c : cases) {
        const SwfInfo target = readSwfInfo(movieDeclaring(c.xMin, c.xMax, c.yMin, c.yMax, 24));
        ASSERT_TRUE(target.valid) << c.name;
        const SwfInfo host = readSwfInfo(buildHostMovie(target, "file:///tmp/a.swf"));
        ASSERT_TRUE(host.valid) << c.name;
        EXPECT_EQ(host.widthPixels(), c.width) << c.name;
        EXPECT_EQ(host.heightPixels(), c.height) << c.name;
        EXPECT_DOUBLE_EQ(host.frameRate, 24) << c.name;
        EXPECT_EQ(host.frameCount, 1) << c.name;
    }
}

// A rectangle with values beyond what its 5-bit field width can describe is written at the ends of the range, and
// what follows it stays readable.
TEST(SwfWriter, RectangleFieldsStayWithinTheirWidth)
{
    // `movieDeclaring` puts the same value in xMax and yMin, so each case checks one upper and one
    // lower field. Values past the limits, as far as INT_MAX and INT_MIN, read back as the limit,
    // and the rate and count after the rectangle still read right.
    constexpr qint64 kMin = swf::kMinFieldTwips, kMax = swf::kMaxFieldTwips;
    struct {
        int value;
        qint64 read;
    } cases[] = {{0, 0}, {8000, 8000}, {int(kMax), kMax}, {int(kMax) + 1, kMax}, {INT_MAX, kMax},
                 {int(kMin), kMin}, {int(kMin) - 1, kMin}, {INT_MIN, kMin}};
    for (const auto& c : cases) {
        const SwfInfo info = readSwfInfo(movieDeclaring(0, c.value, c.value, 0, 12));
        ASSERT_TRUE(info.valid) << c.value;
        EXPECT_EQ(info.xMaxTwips, c.read) << c.value;
        EXPECT_EQ(info.yMinTwips, c.read) << c.value;
        EXPECT_DOUBLE_EQ(info.frameRate, 12) << c.value;
        EXPECT_EQ(info.frameCount, 1) << c.value;
    }
}

namespace station {
namespace {

// The demo station's advertisements: their stage, their rate and a length that follows the seconds asked for.
TEST(DemoAds, StageRateAndLength)
{
    // The rate is 12 a second: 4 seconds give 48 frames and 6 give 72, while 0.1 second, 1.2
    // frames at that rate, is expected to give 4.
    struct {
        QSize size;
        double seconds;
        int frames;
    } cases[] = {{{320, 180}, 4, 48}, {{200, 600}, 6, 72}, {{320, 180}, 0.1, 4}};
    for (const auto& c : cases) {
        const SwfInfo info = readSwfInfo(demo::adMovie(c.size, QStringLiteral("SALE"), c.seconds));
        ASSERT_TRUE(info.valid) << c.seconds;
        EXPECT_EQ(info.widthPixels(), c.size.width());
        EXPECT_EQ(info.heightPixels(), c.size.height());
        EXPECT_EQ(info.frameRate, 12);
        EXPECT_EQ(info.frameCount, c.frames) << c.seconds;
        EXPECT_FALSE(info.as3);
    }
    // Two ads built with the same arguments must be byte for byte equal.
    EXPECT_EQ(demo::adMovie({320, 180}, QStringLiteral("SALE")), demo::adMovie({320, 180}, QStringLiteral("SALE")))
        << "the same ad is written byte for byte the same";
}

} // namespace
} // namespace station
