// The platform's own reading of movie headers, and the writer it is checked against.
#include "platform/movie/swf_header.h"
#include "platform/movie/swf_host.h"
#include "swf_fixtures.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

TEST(SwfInfo, ReadsWhatTheWriterWrote)
{
    for (bool compress : {false, true}) {
        TestMovie m;
        m.frames = 37;
        m.fps = 29.97;
        m.size = {640, 360};
        m.background = QColor(10, 20, 30);
        m.compress = compress;
        SwfInfo info = readSwfInfo(m.bytes());
        ASSERT_TRUE(info.valid) << compress;
        EXPECT_EQ(info.signature, compress ? 'C' : 'F');
        EXPECT_EQ(info.version, 8);
        EXPECT_EQ(info.widthPixels(), 640);
        EXPECT_EQ(info.heightPixels(), 360);
        EXPECT_NEAR(info.frameRate, 29.97, 1.0 / 256);
        EXPECT_EQ(info.frameCount, 37);
        EXPECT_FALSE(info.as3);
        ASSERT_TRUE(info.hasBackground);
        EXPECT_EQ(info.background, QColor(10, 20, 30));
    }
}

TEST(SwfInfo, CompressedLengthIsTheInflatedLength)
{
    TestMovie m;
    m.compress = true;
    TestMovie plain = m;
    plain.compress = false;
    EXPECT_EQ(readSwfInfo(m.bytes()).fileLength, uint32_t(plain.bytes().size()));
}

TEST(SwfInfo, SeesActionScript3Movies)
{
    swf::Writer w(10, {100, 100}, 30);
    w.setFileAttributes(true, false);
    w.showFrame();
    SwfInfo info = readSwfInfo(w.finish(true));
    EXPECT_TRUE(info.valid);
    EXPECT_TRUE(info.as3);
}

TEST(SwfInfo, EveryTruncationIsSafe)
{
    for (bool compress : {false, true}) {
        TestMovie m;
        m.compress = compress;
        m.textField = true;
        QByteArray whole = m.bytes();
        for (qsizetype n = 0; n < whole.size(); ++n) {
            SwfInfo info = readSwfInfo(whole.left(n));   // ASan build: no read past the end
            // 8 bytes of signature and length, 8 of rectangle (13-bit fields), 4 of rate and count.
            if (!compress) EXPECT_EQ(info.valid, n >= 20) << n;
            if (info.valid) {
                EXPECT_EQ(info.frameCount, 10) << n;
            }
        }
    }
}

TEST(SwfInfo, HostileBytesGiveNoValidHeaderOrAHarmlessOne)
{
    struct { const char* name; QByteArray bytes; } cases[] = {
        {"empty", {}},
        {"signature only", "FWS"},
        {"not a movie", QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24)},
        {"widest rectangle, nothing after", QByteArray("FWS\x08\x20\x00\x00\x00\xff", 9)},
        {"compressed garbage", QByteArray("CWS\x08\x20\x00\x00\x00garbage-not-zlib", 24)},
        {"lzma", QByteArray("ZWS\x0d\x20\x00\x00\x00\x00\x00\x00\x00\x5d\x00\x00", 15)},
        {"tag longer than the file", QByteArray("FWS\x08\x20\x00\x00\x00\x08\x00\x0c\x01\x00\x7f\x11\xff\xff\xff\x7f", 19)},
    };
    for (const auto& c : cases) {
        SwfInfo info = readSwfInfo(c.bytes);
        EXPECT_GE(info.frameCount, 0) << c.name;
    }
    QRandomGenerator rng(42);
    for (int i = 0; i < 2000; ++i) {
        QByteArray b(rng.bounded(1, 80), '\0');
        for (char& ch : b) ch = char(rng.bounded(256));
        b[0] = "FCZ"[i % 3];
        if (b.size() > 2) b[1] = 'W', b[2] = 'S';
        readSwfInfo(b);
    }
}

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

TEST(SwfHost, HostHasTheStageOfItsMovie)
{
    TestMovie m;
    m.size = {300, 150};
    m.fps = 15;
    m.background = QColor(1, 2, 3);
    SwfInfo host = readSwfInfo(buildHostMovie(readSwfInfo(m.bytes()), "file:///tmp/a.swf"));
    ASSERT_TRUE(host.valid);
    EXPECT_EQ(host.widthPixels(), 300);
    EXPECT_EQ(host.heightPixels(), 150);
    EXPECT_DOUBLE_EQ(host.frameRate, 15);
    EXPECT_EQ(host.frameCount, 1);
    EXPECT_EQ(host.background, QColor(1, 2, 3));
    EXPECT_GE(host.version, 8);   // ExternalInterface needs version 8
}
