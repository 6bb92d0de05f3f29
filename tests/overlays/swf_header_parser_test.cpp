#include "overlays/clsSWFHeaderParser.h"
#include "platform/movie/swf_writer.h"
#include "support/fake_platform.h"
#include "support/special_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

// A plain movie header: signature, version, length, the rectangle, rate and count as the format lays them out.
QByteArray header(char signature, int version, int widthTwips, int heightTwips, int rate, int frames)
{
    QByteArray b;
    b.append(signature).append("WS").append(char(version));
    b.append("\x10\x20\x30\x00", 4);
    b.append(swf::rectRecord(0, widthTwips, 0, heightTwips));
    b.append(char(0)).append(char(rate)).append(char(frames & 0xff)).append(char(frames >> 8));
    b.append(QByteArray(16, '\0'));
    return b;
}

// What this process holds of a file: open descriptors (/proc/self/fd) and memory mappings (/proc/self/maps).
struct Held {
    int descriptors = 0;
    int mappings = 0;
    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.descriptors << " descriptors, " << h.mappings << " mappings"; }

Held heldOf(const QString& path)
{
    Held h;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == path) ++h.descriptors;
    std::ifstream maps("/proc/self/maps");
    const std::string tail = ' ' + path.toStdString();
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(tail) || line.ends_with(tail + " (deleted)")) ++h.mappings;
    return h;
}

class SwfHeaderParser : public ::testing::Test {
protected:
    FakePlatform fp;
    clsSWFHeaderParser parser;

    void expectAllZero() const
    {
        EXPECT_FALSE(parser.CompressionState());
        EXPECT_EQ(parser.Version(), 0);
        EXPECT_EQ(parser.DecompressedLength(), 0u);
        EXPECT_EQ(parser.WidthDimension(), 0);
        EXPECT_EQ(parser.HeightDimension(), 0);
        EXPECT_EQ(parser.FrameRate(), 0);
        EXPECT_EQ(parser.FrameCount(), 0);
    }
    // The file is told about in a notice, which nobody has to answer: never in a message box.
    void expectOneNotice(const char* text, const char* title, const QString& path, const char* what = "") const
    {
        EXPECT_TRUE(fp.fakeDialogs.asked.empty()) << what;
        ASSERT_EQ(fp.fakeDialogs.noticed.size(), 1u) << what;
        const auto& n = fp.fakeDialogs.noticed[0];
        EXPECT_EQ(n.text, QString::fromLatin1(text)) << what;
        EXPECT_EQ(n.title, QString::fromLatin1(title)) << what;
        EXPECT_EQ(n.subject, path) << what;
        EXPECT_EQ(n.icon, MsgIcon::Exclamation) << what;
    }
};

} // namespace

TEST_F(SwfHeaderParser, ReadsAPlainVersion6MovieOf550By400)
{
    QByteArray b = header('F', 6, 11000, 8000, 12, 261);
    ASSERT_EQ(uint8_t(b[8]) >> 3, 15);   // the rectangle's fields are 15 bits wide
    parser.OpenSwf(fp.writeFile("movie.swf", b));
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_FALSE(parser.CompressionState());
    EXPECT_EQ(parser.Version(), 6);
    EXPECT_EQ(parser.DecompressedLength(), 0x302010u);
    EXPECT_EQ(parser.WidthDimension(), 550);
    EXPECT_EQ(parser.HeightDimension(), 400);
    EXPECT_EQ(parser.FrameRate(), 12);
    EXPECT_EQ(parser.FrameCount(), 261);
}

TEST_F(SwfHeaderParser, CompressedMovieGivesSignatureVersionAndLength)
{
    swf::Writer w(9, {320, 240}, 25);
    for (int i = 0; i < 30; ++i) w.showFrame();
    QByteArray plain = w.finish(), packed = w.finish(swf::Packing::Zlib);
    parser.OpenSwf(fp.writeFile("packed.swf", packed));
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_TRUE(parser.CompressionState());
    EXPECT_EQ(parser.Version(), 9);
    EXPECT_EQ(parser.DecompressedLength(), uint32_t(plain.size()));
}

TEST_F(SwfHeaderParser, WidthAndHeightRoundHalvesToEven)
{
    // 30 twips = 1.5 px -> 2; 50 twips = 2.5 px -> 2; 70 twips = 3.5 px -> 4.
    struct { int twips, pixels; } cases[] = {{30, 2}, {50, 2}, {70, 4}, {29, 1}, {0, 0}};
    for (auto c : cases) {
        clsSWFHeaderParser p;
        p.OpenSwf(fp.writeFile("r.swf", header('F', 8, c.twips, c.twips, 1, 1)));
        EXPECT_EQ(p.WidthDimension(), c.pixels) << c.twips;
        EXPECT_EQ(p.HeightDimension(), c.pixels) << c.twips;
    }
}

TEST_F(SwfHeaderParser, MissingFileOrEmptyPathCannotBeOpened)
{
    for (QString path : {fp.path("no-such.swf"), QString(), fp.appPath()}) {
        fp.fakeDialogs.noticed.clear();
        clsSWFHeaderParser p;
        p.OpenSwf(path);
        EXPECT_FALSE(p.hasView()) << path.toStdString();
        expectOneNotice("File could not be opened.", "Error Opening File", path, qPrintable(path));
    }
    parser.OpenSwf(fp.path("no-such.swf"));
    expectAllZero();
}

TEST_F(SwfHeaderParser, EmptyFileCannotBeMapped)
{
    const QString path = fp.writeFile("empty.swf", {});
    parser.OpenSwf(path);
    expectOneNotice("Could not create mapping object.", "Error Creating Mapping Object", path);
    expectAllZero();
}

TEST_F(SwfHeaderParser, ShortFileReadsZeroPastItsEnd)
{
    parser.OpenSwf(fp.writeFile("short.swf", QByteArray("CWS\x07\x01", 5)));
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_TRUE(parser.CompressionState());
    EXPECT_EQ(parser.Version(), 7);
    EXPECT_EQ(parser.DecompressedLength(), 1u);
    EXPECT_EQ(parser.WidthDimension(), 0);
    EXPECT_EQ(parser.FrameCount(), 0);
}

TEST_F(SwfHeaderParser, AFileThatIsNoMovieOpensWithoutMessage)
{
    parser.OpenSwf(fp.writeFile("picture.jpg", QByteArray("\xff\xd8\xff\xe0 not a movie at all", 23)));
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_TRUE(parser.hasView());
    EXPECT_FALSE(parser.CompressionState());
}

// The reader copies the header out and lets the file go at once: while it lives it holds no descriptor and no
// mapping of the file, so the operator's movie can be replaced or deleted at any time.
TEST_F(SwfHeaderParser, TheReaderHoldsNothingOfTheFileItRead)
{
    const QString path = QFileInfo(fp.writeFile("held.swf", header('F', 6, 11000, 8000, 12, 261))).canonicalFilePath();
    {
        // What holding the file looks like, so that the check below cannot pass by seeing nothing at all.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_NE(f.map(0, f.size()), nullptr);
        EXPECT_EQ(heldOf(path), (Held{1, 1}));
    }
    EXPECT_EQ(heldOf(path), (Held{0, 0}));
    clsSWFHeaderParser p;
    p.OpenSwf(path);
    EXPECT_EQ(p.FrameCount(), 261);
    EXPECT_EQ(heldOf(path), (Held{0, 0}));
}

TEST_F(SwfHeaderParser, AnythingButARegularFileCannotBeOpened)
{
    // A FIFO named like a movie must not hold the program until something writes to it; a device or a socket
    // is no movie either.
    QString fifo = fp.path("pipe.swf");
    ASSERT_TRUE(makeFifo(fifo));
    SocketFile socket(fp.path("socket.swf"));
    ASSERT_TRUE(socket.ok());
    fp.writeFile("Movies.swf/a.swf");
    struct { const char* name; QString path; } cases[] = {
        {"fifo", fifo},
        {"folder", fp.path("Movies.swf")},
        {"device", QStringLiteral("/dev/zero")},
        {"socket", fp.path("socket.swf")},
    };
    for (const auto& c : cases) {
        fp.fakeDialogs.noticed.clear();
        FifoRescue rescue(fifo);
        clsSWFHeaderParser p;
        p.OpenSwf(c.path);
        EXPECT_FALSE(rescue.rescued()) << c.name << ": the reader blocked opening it";
        EXPECT_FALSE(p.hasView()) << c.name;
        expectOneNotice("File could not be opened.", "Error Opening File", c.path, c.name);
        EXPECT_EQ(p.Version(), 0) << c.name;
    }
}

TEST_F(SwfHeaderParser, FileThatShrinksAfterOpeningKeepsTheHeaderRead)
{
    // Another program may cut the file short while the reader is alive; reading a field must not fault.
    QByteArray b = header('F', 6, 11000, 8000, 12, 261);
    b.append(QByteArray(3 * 4096, 'x'));
    QString path = fp.writeFile("shrinks.swf", b);
    parser.OpenSwf(path);
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_EQ(parser.Version(), 6);
    EXPECT_EQ(parser.WidthDimension(), 550);
    EXPECT_EQ(parser.FrameCount(), 261);
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
}

// A rotation opens the same movie again and again: a bad file is told once, and told again once it was read good
// in between and broke again (an operator mended it, then a copy cut it short).
TEST_F(SwfHeaderParser, AFileMendedAndBrokenAgainIsToldAgain)
{
    const QString path = fp.writeFile("ad.swf");
    const QByteArray good = header('F', 8, 2000, 2000, 12, 10);
    struct {
        const char* what;
        QByteArray content;
        size_t told;
    } steps[] = {
        {"empty", {}, 1}, {"empty again", {}, 1}, {"mended", good, 1}, {"empty once more", {}, 2},
        {"and again", {}, 2},
    };
    for (const auto& s : steps) {
        fp.writeFile("ad.swf", s.content);
        clsSWFHeaderParser p;
        p.OpenSwf(path);
        EXPECT_EQ(fp.fakeDialogs.noticed.size(), s.told) << s.what;
    }
    EXPECT_EQ(fp.fakeDialogs.noticeTexts(), QStringList(2, "Could not create mapping object."));
}
