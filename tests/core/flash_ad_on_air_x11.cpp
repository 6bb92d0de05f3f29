// The real program started with the Flash ad switched on, on a real X display without a compositing manager: from
// the start, through the wait for the first ad and each change of ad, the Flash-ad window's part of the screen shows
// never the key colour and never a grey box: only the output (black, then the programme) and the ads themselves.
#include "overlays/screen_watch.h"
#include "platform/movie/swf_writer.h"
#include "support/missing.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

QString programPath()
{
    const QString build = qEnvironmentVariable("STATION_BUILD_DIR");
    const QString dir = build.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : build;
    return QDir(dir).absoluteFilePath(QStringLiteral("Merivon"));
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An ad of one second on a stage of the Flash-ad window's own size (so that nothing is scaled): one square.
QByteArray squareAd(QRectF square, QColor colour)
{
    swf::Writer w(8, QSize(324, 230), 25);
    w.place(w.defineRect(square, colour), 1);
    for (int f = 0; f < 25; ++f) w.showFrame();
    return w.finish();
}

TEST(FlashAdOnAir, NothingButTheProgrammeAndTheAdsFromTheStart)
{
    STATION_NEEDS_TOOL("ffmpeg");
    const QString program = programPath();
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QTemporaryDir dir;
    const QString st = dir.path() + QStringLiteral("/station");
    const QByteArray stb = st.toUtf8();
    ASSERT_TRUE(QDir().mkpath(st + "/Programmes"));
    ASSERT_TRUE(QFile::copy(program, st + "/Merivon"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                 "color=c=0x00ff00:size=320x240:rate=25:duration=60", "-c:v", "libx264", "-preset",
                                 "ultrafast", "-pix_fmt", "yuv420p", st + "/Programmes/green.mp4"}),
              0);
    const QColor orange(255, 128, 0), purple(128, 0, 255);
    ASSERT_TRUE(write(st + "/Media/FlashAd/Plain/a.swf", squareAd({0, 0, 100, 100}, orange)));
    ASSERT_TRUE(write(st + "/Media/FlashAd/Plain/b.swf", squareAd({224, 130, 100, 100}, purple)));
    ASSERT_TRUE(write(st + "/Playlist/Day.plt",
                      "\r\n[09:00:00 AM]\r\nDuration=0:1:0\r\nEndTime=09:01:00 AM\r\nFileName=green\r\nPath=" + stb +
                          "/Programmes/green.mp4\r\n"));
    ASSERT_TRUE(write(st + "/Settings.ini",
                      "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nLastPlaylist=Day.plt\nPlayLocation=0\n"
                      "OneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\nLastPositionSchdule=0\n"
                      "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n[AdSettings]\nShow=False\n"
                      "[FlashAd]\nShow=True\nLastPath=" + stb + "/Media/FlashAd/Plain\nLeft=13500\n"));
    // Bottom right, clear of the splash in the middle.
    ASSERT_TRUE(write(st + "/Window.ini", "[frmFlashAdShow]\nLeft=13500\nTop=6750\n"));

    QProcess proc;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/.config"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.start(st + "/Merivon", {});
    ASSERT_TRUE(proc.waitForStarted(10000));

    // The window's place: 900, 450 and 324 x 230 pixels. Before the output covers it the bare screen's pattern shows
    // there: the key colour and the button face are what must never show.
    const QRect area(900, 450, 324, 230);
    const QColor buttonFace(239, 239, 239);
    const auto allowed = [&](QColor c) { return !nearColour(c, kOverlayKey, 32) && !nearColour(c, buttonFace, 8); };
    int changes = 0;
    QColor last;
    EXPECT_EQ(watchScreen(area, 40000, allowed,
                          [&](const QImage& shot) {
                              const QColor now = nearColour(shot.pixelColor(50, 50), orange)        ? orange
                                                 : nearColour(shot.pixelColor(274, 180), purple) ? purple
                                                                                                  : QColor();
                              if (now.isValid() && now != last) ++changes, last = now;
                              return changes >= 3;   // the first ad, the second, the first again
                          }),
              "")
        << changes << " ads seen";
    EXPECT_EQ(proc.state(), QProcess::Running);
    proc.kill();
    proc.waitForFinished(5000);
}

} // namespace
