// The playlist manager on the real player and a real X display: a folder of clips made with ffmpeg at test time
// plays on the output window one after another.
#include "core/output/frmPlayer.h"
#include "platform/real/real_platform.h"
#include "output/media_clips.h"
#include "core/output/output_hooks.h"
#include "core/playlist/frmPlaylist.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include "support/missing.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

namespace {

bool makeClip(const QString& path, int frequency)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
             "-f", "lavfi", "-i", QStringLiteral("sine=frequency=%1:duration=1").arg(frequency), "-c:v", "libx264",
             "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class RealPlaylist : public ::testing::Test {
protected:
    RealPlaylist()
    {
        platform_ = createRealPlatform();
        platform_->setAppPath(dir_.path());
        Platform::install(platform_.get());
    }
    ~RealPlaylist() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }
    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_;
};

} // namespace

TEST_F(RealPlaylist, PlaysAFolderOneAfterAnotherOnTheOutputWindow)
{
    STATION_NEEDS_TOOL("ffmpeg");
    const QString media = dir_.filePath(QStringLiteral("Media"));
    QDir().mkpath(media);
    int tone = 440;
    for (auto name : {"a.mp4", "b.mp4", "c.mp4"})
        ASSERT_TRUE(makeClip(media + QLatin1Char('/') + name, tone += 110)) << name;
    QFile ini(dir_.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Playlist]\r\nFolderPath=%1\r\nPlayLocation=1\r\nOneAfterAnother=1\r\n").arg(media).toUtf8());
    ini.close();

    frmPlayer& out = Forms::get<frmPlayer>();
    if (!dynamic_cast<MpvPlayer*>(out.Player.get())) STATION_MISSING("the real media player (libmpv)");
    out.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));

    frmPlaylist& manager = Forms::get<frmPlaylist>();
    QStringList seen;
    auto follow = [&] {
        const QString url = out.Player->url();
        if (!url.isEmpty() && (seen.isEmpty() || seen.last() != url)) seen << url;
    };
    manager.PlayNext();
    follow();
    // b (the second file) first, then c, then the folder wraps to a: each started when the one before ended.
    for (int step = 0; step < 2; ++step) {
        const qsizetype before = seen.size();
        const bool next = QTest::qWaitFor([&] { follow(); return seen.size() > before; }, 15000);
        EXPECT_TRUE(next) << "step " << step << ": " << out.Player->url().toStdString() << " state "
                          << out.Player->playState() << " status " << out.Player->status().toStdString() << " at "
                          << out.Player->currentPosition() << " of " << out.Player->duration();
    }
    EXPECT_EQ(seen.join(' ').toStdString(), (QStringList{media + "/b.mp4", media + "/c.mp4", media + "/a.mp4"}).join(' ').toStdString());
    EXPECT_TRUE(manager.Timer4().isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.SldPlayer->Max() == 1; }, 5000));
}

// Whatever bad item lies in a playlist or a played folder, first, in the middle or last, playout reaches the next
// good item and goes on round the list: the station never rests on an item that cannot play.
namespace {

struct BadKind {
    const char* name;
    QString (*make)(station::testing::MediaClips&);
};

void PrintTo(const BadKind& k, std::ostream* os) { *os << k.name; }

// The first five are files a folder listing shows.
const BadKind kBadKinds[] = {
    {"ZeroBytes", [](station::testing::MediaClips& c) { return c.empty(); } },
    {"TextNamedMp4", [](station::testing::MediaClips& c) { return c.text(); } },
    {"Truncated", [](station::testing::MediaClips& c) { return c.truncated(); } },
    {"AudioOnly", [](station::testing::MediaClips& c) { return c.audioOnly(); } },
    {"PictureNamedMp4", [](station::testing::MediaClips& c) { return c.picture(); } },
    {"Folder", [](station::testing::MediaClips& c) { return c.folderOfClips(); } },
    {"Missing", [](station::testing::MediaClips& c) { return c.missing(); } },
    {"NulInTheName", [](station::testing::MediaClips& c) { return c.nulInName(); } },
};

QStringList goodOnly(const QStringList& seen, const QStringList& good);

class BadItems : public RealPlaylist, public ::testing::WithParamInterface<BadKind> {
protected:
    // Follows the programme player; true when the good clips have started in the order expected.
    bool playsRound(frmPlayer& out, frmPlaylist& manager, const QStringList& expected, QStringList& seen)
    {
        auto follow = [&] {
            const QString url = out.Player->url();
            if (out.Player->playState() != psPlaying || url.isEmpty()) return;
            if (seen.isEmpty() || seen.last() != url) seen << url;
        };
        manager.PlayNext();
        return QTest::qWaitFor(
            [&] {
                follow();
                QStringList good;
                for (const QString& s : seen)
                    if (expected.contains(s)) good << s;
                return good.size() >= expected.size() + 1;
            },
            30000);
    }
    // The bad item of this kind and two good clips g1, g2 in the folder sub of the station.
    void makeItems(const QString& sub, QString& bad, QString& g1, QString& g2)
    {
        bad = GetParam().make(station::testing::MediaClips::get());
        ASSERT_FALSE(bad.isEmpty()) << "the bad item could not be made (ffmpeg)";
        const QString folder = dir_.filePath(sub);
        QDir().mkpath(folder);
        g1 = folder + QStringLiteral("/g1.mp4");
        g2 = folder + QStringLiteral("/g2.mp4");
        ASSERT_TRUE(makeClip(g1, 550) && makeClip(g2, 660));
    }
    // Shows the real output, starts the manager and expects g1, g2 and g1 again.
    void expectRound(const QString& g1, const QString& g2)
    {
        frmPlayer& out = Forms::get<frmPlayer>();
        ASSERT_TRUE(dynamic_cast<MpvPlayer*>(out.Player.get())) << "the real media player is not there";
        out.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));
        frmPlaylist& manager = Forms::get<frmPlaylist>();
        QStringList seen;
        EXPECT_TRUE(playsRound(out, manager, {g1, g2}, seen)) << "seen: " << seen.join(' ').toStdString();
        EXPECT_EQ(goodOnly(seen, {g1, g2}).mid(0, 3), (QStringList{"g1.mp4", "g2.mp4", "g1.mp4"}));
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

QStringList goodOnly(const QStringList& seen, const QStringList& good)
{
    QStringList out;
    for (const QString& s : seen)
        if (good.contains(s)) out << QFileInfo(s).fileName();
    return out;
}

} // namespace

TEST_P(BadItems, PlaylistPlayPassesThemFirstInTheMiddleAndLast)
{
    QString bad, g1, g2;
    ASSERT_NO_FATAL_FAILURE(makeItems(QStringLiteral("Lib"), bad, g1, g2));
    QDir().mkpath(dir_.filePath(QStringLiteral("Playlist")));
    QByteArray plt = "\r\n";
    const QStringList paths = {bad, g1, bad, g2, bad};
    for (int i = 0; i < paths.size(); ++i)
        plt += QStringLiteral("[0%1:00:00 PM]\r\nDuration=0:0:1\r\nEndTime=0%1:00:01 PM\r\nFileName=x\r\nPath=%2\r\n\r\n")
                   .arg(i + 1).arg(paths[i]).toUtf8();
    write(QStringLiteral("Playlist/day.plt"), plt);
    write(QStringLiteral("Settings.ini"), "[Playlist]\r\nLastPlaylist=day.plt\r\nOneAfterAnother=1\r\n");
    expectRound(g1, g2);
}

// A folder listing shows files only: folders, missing files and names with a NUL never reach folder play.
class BadFiles : public BadItems {};

TEST_P(BadFiles, FolderPlayPassesThemFirstAndLast)
{
    QString bad, g1, g2;
    ASSERT_NO_FATAL_FAILURE(makeItems(QStringLiteral("Media"), bad, g1, g2));
    const QString media = dir_.filePath(QStringLiteral("Media"));
    ASSERT_TRUE(QFile::copy(bad, media + QStringLiteral("/0bad.mp4")));
    ASSERT_TRUE(QFile::copy(bad, media + QStringLiteral("/zbad.mp4")));
    write(QStringLiteral("Settings.ini"),
          QStringLiteral("[Playlist]\r\nFolderPath=%1\r\nPlayLocation=1\r\nOneAfterAnother=1\r\n").arg(media).toUtf8());
    // The first step plays position 1 (g1), then g2, zbad, 0bad and g1 again.
    expectRound(g1, g2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadItems, ::testing::ValuesIn(kBadKinds),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Kinds, BadFiles, ::testing::ValuesIn(kBadKinds, kBadKinds + 5),
                         [](const auto& info) { return std::string(info.param.name); });
