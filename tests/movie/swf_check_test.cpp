// The whole-movie check that keeps hostile and broken movies from the player.
#include "platform/movie/swf_check.h"
#include "platform/movie/swf_unpack.h"
#include "swf_fixtures.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

// Reads the header first and passes that info to the whole-movie check, the same order the program
// uses, so every case here goes through both; an empty string means the movie passed, anything
// else is the reason it was refused, and the info is copied out only when `out` is given.
QString check(const QByteArray& bytes, SwfInfo* out = nullptr)
{
    SwfInfo info = readSwfInfo(bytes);
    QString why = checkSwfBytes(bytes, info);
    if (out) *out = info;
    return why;
}

// Builds a one-frame movie holding one tag of the given code; only code 14 gets a real body, the
// others get four zero bytes, so the test expects the tag code alone to mark the movie as having
// sound.
QByteArray withSound(swf::Packing packing, int code)
{
    swf::Writer w(8, {200, 100}, 25);
    if (code == 14) w.tag(14, QByteArray::fromHex("0100" "02" "04000000" "00000000"));   // DefineSound, 4 samples
    else w.tag(code, QByteArray(4, '\0'));
    w.showFrame();
    return w.finish(packing);
}

} // namespace

// Each packing must pass with an empty reason, and the text field must not be taken for sound.
TEST(SwfCheck, GoodMoviesPassInEveryPacking)
{
    for (swf::Packing p : {swf::Packing::Plain, swf::Packing::Zlib, swf::Packing::Lzma}) {
        TestMovie m;
        m.packing = p;
        m.textField = true;
        SwfInfo info;
        EXPECT_EQ(check(m.bytes(), &info), QString()) << int(p);
        EXPECT_FALSE(info.hasSound) << int(p);
    }
}

TEST(SwfCheck, RefusesHostileAndBrokenMovies)
{
    // Two 200-frame movies supply the declared-length, truncation and zlib cases; the random bytes
    // come from the fixed seed 7, so a failing case fails the same way on every run.
    TestMovie zlib;
    zlib.packing = swf::Packing::Zlib;
    zlib.frames = 200;
    TestMovie plain;
    plain.frames = 200;
    QByteArray random(4096, '\0');
    QRandomGenerator gen(7);
    for (char& c : random) c = char(gen.bounded(256));
    // `says` is a piece of text the reason must contain; for the two random cases it is empty, and
    // an empty piece is contained in any string, so those cases only need some reason at all.
    struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"declares 4 GB", BadMovies::declaring(zlib.bytes(), 0xffffffffu), "more than"},
        {"declares just over the limit", BadMovies::declaring(zlib.bytes(), kMovieSizeLimit + 1), "more than"},
        {"plain declaring 3 GB", BadMovies::declaring(plain.bytes(), 3000000000u), "more than"},
        {"LZMA bomb", BadMovies::lzmaBomb(), "unpacks to more"},
        {"zlib data past its length", BadMovies::declaring(zlib.bytes(), 200), "unpacks to more"},
        {"LZMA dictionary of 4 GB", BadMovies::hugeDictionary(), "dictionary"},
        {"packed, cut in half", zlib.bytes().left(zlib.bytes().size() / 2), "cut short"},
        {"plain, cut in half", plain.bytes().left(plain.bytes().size() / 2), "cut short"},
        {"no frame", BadMovies::noFrame(), "no frame"},
        {"zlib header and random bytes", QByteArray("CWS\x08\x00\x10\x00\x00", 8) + random, ""},
        {"random bytes", random, ""},
    };
    // Every case must be refused (non-empty reason), and the reason must name the kind of fault
    // the case was built to show.
    for (const auto& c : cases) {
        const QString why = check(c.bytes);
        EXPECT_FALSE(why.isEmpty()) << c.name;
        EXPECT_TRUE(why.contains(QLatin1String(c.says))) << c.name << ": " << why.toStdString();
    }
}

TEST(SwfCheck, SeesSoundAnywhereInTheMovie)
{
    // DefineSound, StartSound, SoundStreamHead, SoundStreamHead2, StartSound2; and inside a sprite.
    for (int code : {14, 15, 18, 45, 89}) {
        SwfInfo info;
        EXPECT_EQ(check(withSound(swf::Packing::Zlib, code), &info), QString()) << code;
        EXPECT_TRUE(info.hasSound) << code;
    }
    // Here the only sound tag sits inside a sprite (tag 39) in the second frame, packed with LZMA,
    // so `hasSound` can only come out true if the check walks into sprites and past the first
    // frame.
    swf::Writer w(8, {200, 100}, 25);
    w.showFrame();
    // A sprite (id 5, one frame) holding a SoundStreamHead2, in the second frame.
    QByteArray sprite = QByteArray::fromHex("0500" "0100");
    sprite += QByteArray::fromHex("440b") + QByteArray(4, '\0');   // code 45, length 4
    sprite += QByteArray::fromHex("4000") + QByteArray::fromHex("0000");   // ShowFrame, End
    w.tag(39, sprite);
    w.showFrame();
    SwfInfo info;
    EXPECT_EQ(check(w.finish(swf::Packing::Lzma), &info), QString());
    EXPECT_TRUE(info.hasSound);
}

// 3000 frames makes a body long enough to be read in several pieces; the info comes from the
// bytes, and a path with no file behind it must still give a non-empty reason.
TEST(SwfCheck, FilesAreReadInPiecesAndMissingOnesRefused)
{
    QTemporaryDir dir;
    TestMovie m;
    m.packing = swf::Packing::Zlib;
    m.frames = 3000;   // a body of several pieces
    SwfInfo info = readSwfInfo(m.bytes());
    EXPECT_EQ(checkSwfFile(m.save(dir.filePath("long.swf")), info), QString());
    EXPECT_FALSE(checkSwfFile(dir.filePath("none.swf"), info).isEmpty());
}

// The script addresses a movie holds are found as the check walks it, in every packing and wherever they fall in
// the pieces it is read in: the program names the movie that asked for one from them, reading no file. Only the
// first few, each cut short, are kept.
TEST(SwfCheck, FindsTheScriptAddressesTheMovieHolds)
{
    for (swf::Packing p : {swf::Packing::Plain, swf::Packing::Zlib, swf::Packing::Lzma}) {
        swf::Writer w(8, {200, 100}, 25);
        swf::Actions first;
        // The `getUrl` address is kept whole, while "jjavascript:" shows the scan matches the
        // prefix anywhere in the bytes, giving the bare "javascript:" expected second. The 100-x
        // address is cut to 53 x's, 64 characters in all.
        first.getUrl(QStringLiteral("javascript:alert('on air')"), {});
        first.push(QStringLiteral("jjavascript:")).push(QStringLiteral("javascript:") + QString(100, QLatin1Char('x')));
        for (int i = 0; i < 20; ++i) first.push(QStringLiteral("javascript:n%1").arg(i));
        w.doAction(first);
        w.showFrame();
        SwfInfo info;
        const QByteArray bytes = w.finish(p);
        info = readSwfInfo(bytes);
        ASSERT_EQ(checkSwfBytes(bytes, info), QString()) << int(p);
        // One `getUrl` address, two pushed ones and twenty numbered ones make 23 found, but the
        // list stops at 16.
        ASSERT_EQ(info.scriptAddresses.size(), 16) << int(p);
        EXPECT_EQ(info.scriptAddresses.mid(0, 4),
                  (QStringList{QStringLiteral("javascript:alert('on air')"), QStringLiteral("javascript:"),
                               QStringLiteral("javascript:") + QString(53, QLatin1Char('x')),
                               QStringLiteral("javascript:n0")}))
            << int(p) << info.scriptAddresses.join(QLatin1Char('|')).toStdString();
    }
    // Addresses over the ends of the pieces read: the one address, whole, and nothing else.
    for (swf::Packing p : {swf::Packing::Plain, swf::Packing::Zlib, swf::Packing::Lzma}) {
        swf::Writer w(8, {200, 100}, 25);
        QByteArray data;
        while (data.size() < 5 * swf::kUnpackPiece) data += QByteArray("javascript:span", 16) + "j";
        w.tag(87, QByteArray::fromHex("0100" "00000000") + data);
        w.showFrame();
        const QByteArray bytes = w.finish(p);
        SwfInfo info = readSwfInfo(bytes);
        ASSERT_EQ(checkSwfBytes(bytes, info), QString()) << int(p);
        EXPECT_EQ(info.scriptAddresses, QStringList{QStringLiteral("javascript:span")})
            << int(p) << info.scriptAddresses.join(QLatin1Char('|')).toStdString();
    }
}
