// A laid station run once, stopped and moved to another folder (mv) plays again where it now lies: its playlist,
// play folder, overlay files and web-feed page keep the paths of the old folder, yet the programme is on the screen
// with the logo, clock, sticker and web feed over it, and standard error names none of the files that the moved
// station has.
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
// The demo's web-feed page (webfeed-demo.html beside the program) has a box of this colour at its top-left.
const QColor kFeedBox(0x1d, 0x4f, 0x8a);
// Where the programme's picture shows (its 4:3 picture fills x 160 to 1119 of the 16:9 screen), and where each
// overlay stands in the black bars beside it, so that no colour of the programme is taken for an overlay.
const QRect kProgrammeArea(400, 260, 480, 200);
const QRect kLogoArea(0, 0, 160, 360), kStickerArea(0, 360, 160, 360), kClockArea(1120, 0, 160, 360);
const QRect kFeedArea(1120, 400, 160, 150);

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The station's own content before lay-station fills in the demo: a clip of one colour going round the colour circle
// every four seconds, in a playlist resumed from
// its first entry, the play folder, and a picture of its own colour for each of the logo, clock and sticker, all
// stored with this folder's absolute paths as the station writes them; the web feed shows the demo's page beside the
// program (a file: address with this folder's path, as the demo stores it) in the bar right of the picture, below
// the clock. Features that need no look here are off.
::testing::AssertionResult layStationWithBranding(const QString& st)
{
    const QByteArray stb = st.toUtf8();
    if (!makeClip(st + "/Programmes/hues.mp4", QStringLiteral("color=c=red:size=320x240:rate=25"), 60,
                  QStringLiteral("hue=H=2*PI*t/4")))
        return ::testing::AssertionFailure() << "no clip";
    for (const auto& [folder, colour] : {std::pair{"Logo", kLogo}, {"Clock", kClock}, {"Stiker", kSticker}})
        if (!makePicture(st + "/Media/" + folder + "/Plain/plain.png", colour))
            return ::testing::AssertionFailure() << "no " << folder;
    if (!write(st + "/Playlist/Day.plt", "\r\n[09:00:00 AM]\r\nDuration=0:1:0\r\nEndTime=09:01:00 AM\r\nFileName=hues\r\n"
                                         "Path=" + stb + "/Programmes/hues.mp4\r\n"))
        return ::testing::AssertionFailure() << "no playlist";
    if (!write(st + "/Settings.ini",
               "[Output]\nShow=True\nMonitor2=False\n"
               "[Playlist]\nFolderPath=" + stb + "/Programmes\nLastPlaylist=Day.plt\nPlayLocation=0\n"
               "OneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\nLastPositionSchdule=0\n"
               "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\nExt=*.mp4\n"
               "[AdSettings]\nShow=False\n[VideoAd]\nShow=False\n[WebFeed]\nShow=True\n[BreakingNews]\nShow=False\n"
               "[FlashAd]\nShow=False\n[LeftSideAd]\nShow=False\n"
               "[Logo]\nShow=True\nPath=" + stb + "/Media/Logo/Plain/plain.png\nLeft=150\n"
               "[Clock]\nShow=True\nPath=" + stb + "/Media/Clock/Plain/plain.png\nLeft=17100\n"
               "[Stiker]\nShow=True\nPath=" + stb + "/Media/Stiker/Plain/plain.png\nLeft=150\n"))
        return ::testing::AssertionFailure() << "Settings.ini not written";
    if (!write(st + "/Window.ini", "[FrmLogoShow]\nLeft=150\nTop=150\nWidth=2000\nHeight=1500\n"
                                   "[frmClockShow]\nLeft=17100\nTop=150\nWidth=1500\nHeight=1500\n"
                                   "[frmStikerShow]\nLeft=150\nTop=7500\nWidth=2000\nHeight=1500\n"))
        return ::testing::AssertionFailure() << "Window.ini not written";
    if (!write(st + "/Page.ini", "[Demo]\r\nURL=file://" + stb + "/webfeed-demo.html\r\nPageTop=0\r\nPageLeft=0\r\n"
                                 "FrmHeight=" + twips(kFeedArea.height()) + "\r\nFrmWidth=" + twips(kFeedArea.width()) +
                                 "\r\nFrmTop=" + twips(kFeedArea.top()) + "\r\nFrmLeft=" + twips(kFeedArea.left()) +
                                 "\r\n") ||
        !write(st + "/settings_page.ini", "[StartUpPage]\r\nPageName=Demo\r\n[Display]\r\nOnTop=1\r\nTrans=255\r\n"
                                          "[Settings]\r\nRefresh=0\r\nMin=5 Min\r\n"))
        return ::testing::AssertionFailure() << "the web feed's files not written";
    return layStation(st);
}

// The programme plays: its area shows the clip's one colour, and the colour moves on from look to look. The splash,
// an empty desktop or a black output are not that: none is one colour that keeps changing.
bool programmePlays(const QString& shot, int ms)
{
    QElapsedTimer t;
    t.start();
    QColor last;
    int changes = 0;
    while (t.elapsed() < ms) {
        const QImage s = screen(shot);
        const QColor c = s.isNull() ? QColor() : s.pixelColor(kProgrammeArea.center());
        const bool picture = c.isValid() && distance(c, Qt::black) > 120 && share(s, c, kProgrammeArea) > 0.9;
        changes = picture && last.isValid() && distance(c, last) > 40 ? changes + 1 : 0;
        if (changes >= 2) return true;
        last = picture ? c : QColor();
        QTest::qWait(250);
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
        EXPECT_TRUE(programmePlays(shot, 30000)) << "the laid station did not play";
        EXPECT_TRUE(QTest::qWaitFor([&] { return share(screen(shot), kFeedBox, kFeedArea) > 0.3; }, 20000))
            << "no web feed where the station was laid";
        stop(proc);
    }

    ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {first, moved}), 0);
    ASSERT_FALSE(QDir(first).exists());
    const QString st = moved + "/station";
    const QByteArray playlist = readAll(st + "/Playlist/Day.plt");
    const QByteArray pageIni = readAll(st + "/Page.ini");
    const QString errors = dir.path() + QStringLiteral("/stderr.txt");
    QProcess proc;
    ASSERT_TRUE(startStation(proc, dir.path(), st, {}, errors));

    EXPECT_TRUE(programmePlays(shot, 30000)) << "the moved station's programme did not play";
    bool logo = false, clock = false, sticker = false, feed = false;
    QTest::qWaitFor([&] {
        const QImage s = screen(shot);
        logo |= share(s, kLogo, kLogoArea) > 0.1;
        clock |= share(s, kClock, kClockArea) > 0.1;
        sticker |= share(s, kSticker, kStickerArea) > 0.1;
        feed |= share(s, kFeedBox, kFeedArea) > 0.3;
        return logo && clock && sticker && feed;
    }, 20000);
    EXPECT_TRUE(logo) << "no logo over the picture";
    EXPECT_TRUE(clock) << "no clock over the picture";
    EXPECT_TRUE(sticker) << "no sticker over the picture";
    EXPECT_TRUE(feed) << "no web feed beside the picture";
    EXPECT_EQ(proc.state(), QProcess::Running) << "the program ended on its own";
    stop(proc);

    // Nothing was told of the old folder's files: the moved station has every one of them.
    const QString said = QString::fromLocal8Bit(readAll(errors));
    EXPECT_FALSE(said.contains(first)) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Nothing to play"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("could not be opened"), Qt::CaseInsensitive)) << said.toStdString();
    // The station's files were read, not rewritten.
    EXPECT_EQ(readAll(st + "/Playlist/Day.plt"), playlist);
    EXPECT_EQ(readAll(st + "/Page.ini"), pageIni);
    EXPECT_TRUE(readAll(st + "/Settings.ini").contains("Path=" + first.toUtf8() + "/station/Media/Logo/Plain/plain.png"));
}

} // namespace
