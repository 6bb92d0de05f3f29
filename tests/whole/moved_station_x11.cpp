// A laid station run once, stopped and moved to another folder (mv) plays again where it now lies: its playlist,
// play folder and overlay files keep the paths of the old folder, yet the programme is on the screen with the logo,
// clock and sticker over it, and standard error names none of the files that the moved station has.
#include "support/missing.h"
#include "whole_station.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station::testing::whole;

namespace {

const QColor kLogo(255, 0, 255), kClock(0, 255, 255), kSticker(255, 255, 0);
// Where the programme's picture shows and no overlay stands (the overlays are in the corners).
const QRect kProgrammeArea(400, 260, 480, 200);

// The share of the area's pixels that differ between two looks at the screen.
double changed(const QImage& a, const QImage& b, const QRect& area)
{
    if (a.isNull() || b.isNull() || a.size() != b.size()) return 0;
    qint64 n = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4, ++all) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60;
        }
    return all ? double(n) / all : 0;
}

// The station's own content before lay-station fills in the demo: a moving test picture in a playlist resumed from
// its first entry, the play folder, and a picture of its own colour for each of the logo, clock and sticker, all
// stored with this folder's absolute paths as the station writes them. Features that need no look here are off.
::testing::AssertionResult layStationWithBranding(const QString& st)
{
    const QByteArray stb = st.toUtf8();
    if (!makeClip(st + "/Programmes/bars.mp4", QStringLiteral("testsrc=size=320x240:rate=25"), 60))
        return ::testing::AssertionFailure() << "no clip";
    for (const auto& [folder, colour] : {std::pair{"Logo", kLogo}, {"Clock", kClock}, {"Stiker", kSticker}})
        if (!makePicture(st + "/Media/" + folder + "/Plain/plain.png", colour))
            return ::testing::AssertionFailure() << "no " << folder;
    if (!write(st + "/Playlist/Day.plt", "\r\n[09:00:00 AM]\r\nDuration=0:1:0\r\nEndTime=09:01:00 AM\r\nFileName=bars\r\n"
                                         "Path=" + stb + "/Programmes/bars.mp4\r\n"))
        return ::testing::AssertionFailure() << "no playlist";
    if (!write(st + "/Settings.ini",
               "[Output]\nShow=True\nMonitor2=False\n"
               "[Playlist]\nFolderPath=" + stb + "/Programmes\nLastPlaylist=Day.plt\nPlayLocation=0\n"
               "OneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\nLastPositionSchdule=0\n"
               "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\nExt=*.mp4\n"
               "[AdSettings]\nShow=False\n[VideoAd]\nShow=False\n[WebFeed]\nShow=False\n[BreakingNews]\nShow=False\n"
               "[FlashAd]\nShow=False\n[LeftSideAd]\nShow=False\n"
               "[Logo]\nShow=True\nPath=" + stb + "/Media/Logo/Plain/plain.png\nLeft=300\n"
               "[Clock]\nShow=True\nPath=" + stb + "/Media/Clock/Plain/plain.png\nLeft=14250\n"
               "[Stiker]\nShow=True\nPath=" + stb + "/Media/Stiker/Plain/plain.png\nLeft=300\n"))
        return ::testing::AssertionFailure() << "Settings.ini not written";
    if (!write(st + "/Window.ini", "[FrmLogoShow]\nLeft=300\nTop=300\n[frmClockShow]\nLeft=14250\nTop=300\n"
                                   "[frmStikerShow]\nLeft=300\nTop=7200\n"))
        return ::testing::AssertionFailure() << "Window.ini not written";
    return layStation(st);
}

// The programme plays: its area is not black and changes from one look to the next.
bool programmeMoves(const QString& shot, int ms)
{
    QElapsedTimer t;
    t.start();
    QImage before = screen(shot);
    while (t.elapsed() < ms) {
        QTest::qWait(400);
        const QImage now = screen(shot);
        if (share(now, Qt::black, kProgrammeArea, 40) < 0.5 && changed(before, now, kProgrammeArea) > 0.05) return true;
        before = now;
    }
    return false;
}

void stop(QProcess& proc)
{
    proc.terminate();
    if (!proc.waitForFinished(10000)) {
        proc.kill();
        proc.waitForFinished();
    }
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MovedStation, PlaysWithItsBrandingAfterItsFolderWasMoved)
{
    STATION_NEEDS_TOOL("ffmpeg");
    STATION_NEEDS_TOOL("import");
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/first"), moved = dir.path() + QStringLiteral("/moved");
    const QString shot = dir.path() + QStringLiteral("/shot.png");
    ASSERT_TRUE(layStationWithBranding(first + "/station"));

    // Run once where it was laid, until the programme is on the screen; then stop it.
    {
        QProcess proc;
        ASSERT_TRUE(startStation(proc, dir.path(), first + "/station"));
        EXPECT_TRUE(programmeMoves(shot, 30000)) << "the laid station did not play";
        stop(proc);
    }

    ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {first, moved}), 0);
    ASSERT_FALSE(QDir(first).exists());
    const QString st = moved + "/station";
    const QByteArray playlist = readAll(st + "/Playlist/Day.plt");
    const QString errors = dir.path() + QStringLiteral("/stderr.txt");
    QProcess proc;
    ASSERT_TRUE(startStation(proc, dir.path(), st, errors));

    EXPECT_TRUE(programmeMoves(shot, 30000)) << "the moved station's programme area stayed still";
    bool logo = false, clock = false, sticker = false;
    QTest::qWaitFor([&] {
        const QImage s = screen(shot);
        logo |= share(s, kLogo) > 0.005;
        clock |= share(s, kClock) > 0.005;
        sticker |= share(s, kSticker) > 0.005;
        return logo && clock && sticker;
    }, 20000);
    EXPECT_TRUE(logo) << "no logo over the picture";
    EXPECT_TRUE(clock) << "no clock over the picture";
    EXPECT_TRUE(sticker) << "no sticker over the picture";
    EXPECT_EQ(proc.state(), QProcess::Running) << "the program ended on its own";
    stop(proc);

    // Nothing was told of the old folder's files: the moved station has every one of them.
    const QString said = QString::fromLocal8Bit(readAll(errors));
    EXPECT_FALSE(said.contains(first)) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Nothing to play"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("could not be opened"), Qt::CaseInsensitive)) << said.toStdString();
    // The station's files were read, not rewritten.
    EXPECT_EQ(readAll(st + "/Playlist/Day.plt"), playlist);
    EXPECT_TRUE(readAll(st + "/Settings.ini").contains("Path=" + first.toUtf8() + "/station/Media/Logo/Plain/plain.png"));
}

} // namespace
