// The whole station as a channel runs it, on a real X display: the built program laid out by scripts/lay-station with
// every feature switched on (timed playlist, crawler ads, video-ad breaks, logo, clock, sticker, ticker, Flash ad,
// left-side ad, web feed from a local page). Checked from the screen and from the INI files: the programmes advance, a break plays and the
// programme resumes, the strip rotates its ads, the overlays stand over the picture, and Ctrl+X answered Yes ends it.
#include "platform/movie/swf_writer.h"
#include "support/missing.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

namespace {

QString sourceDir() { return qEnvironmentVariable("STATION_SOURCE_DIR"); }
QString buildDir()
{
    const QString b = qEnvironmentVariable("STATION_BUILD_DIR");
    return b.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : b;
}

bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

bool makeClip(const QString& out, const char* colour, int seconds)
{
    QDir().mkpath(QFileInfo(out).path());
    const QString s = QString::number(seconds);
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              QStringLiteral("color=c=%1:size=320x240:rate=25:duration=%2").arg(QLatin1String(colour), s),
                              "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(s), "-c:v",
                              "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                              out}) == 0;
}

bool makePicture(const QString& out, QColor c)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(c);
    QDir().mkpath(QFileInfo(out).path());
    return img.save(out);
}

QImage screen(const QString& file)
{
    if (QProcess::execute(QStringLiteral("import"), {"-silent", "-window", "root", file}) != 0) return {};
    return QImage(file);
}

// The share of the screen (or of a band of it) near the colour; decoders shift colours a little.
double share(const QImage& img, QColor c, QRect area = {}, int tolerance = 60)
{
    if (img.isNull()) return 0;
    const QRect r = area.isNull() ? img.rect() : area & img.rect();
    qint64 near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4, ++all) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                tolerance)
                ++near;
        }
    return all ? double(near) / all : 0;
}

QString value(const QString& ini, const QString& key)
{
    return QSettings(ini, QSettings::IniFormat).value(key).toString();
}

const QColor kGrey(128, 128, 128), kOlive(128, 128, 0);
const QColor kLogo(255, 0, 255), kClock(0, 255, 255), kSticker(255, 255, 0), kTicker(0, 200, 0);
const QColor kWebBox(0x1d, 0x4f, 0x8a);
const QColor kFlashAd(255, 128, 0), kSideAd(128, 0, 255);

TEST(WholeStation, EveryFeatureOnAdvancesBreaksRotatesAndExitsOnCtrlX)
{
    STATION_NEEDS_TOOL("ffmpeg");
    STATION_NEEDS_TOOL("import");
    STATION_NEEDS_TOOL("xdotool");
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    QTemporaryDir dir;
    const QString st = dir.path() + QStringLiteral("/station");
    const QByteArray stb = st.toUtf8();

    // The station's own state first: the demo content fills in only what is missing.
    ASSERT_TRUE(makeClip(st + "/Programmes/grey.mp4", "gray", 6));
    ASSERT_TRUE(makeClip(st + "/Programmes/olive.mp4", "olive", 90));
    ASSERT_TRUE(write(st + "/Playlist/Day.plt",
                      "\r\n[09:00:00 AM]\r\nDuration=0:0:6\r\nEndTime=09:00:06 AM\r\nFileName=grey\r\nPath=" + stb +
                          "/Programmes/grey.mp4\r\n\r\n[09:00:06 AM]\r\nDuration=0:1:30\r\nEndTime=09:01:36 AM\r\n"
                          "FileName=olive\r\nPath=" + stb + "/Programmes/olive.mp4\r\n"));
    for (const auto& [folder, colour] : {std::pair{"Logo", kLogo}, {"Clock", kClock}, {"Stiker", kSticker}})
        ASSERT_TRUE(makePicture(st + "/Media/" + folder + "/Plain/plain.png", colour));
    {
        swf::Writer w(8, QSize(300, 60), 25);
        w.place(w.defineRect(QRectF(0, 0, 300, 60), kTicker), 1);
        w.showFrame();
        ASSERT_TRUE(write(st + "/Media/FlashBN/bn.swf", w.finish()));
    }
    // The Flash ad and the left-side ad rotate movies of one category each.
    for (const auto& [folder, colour] : {std::pair{"FlashAd", kFlashAd}, {"LeftSideAd", kSideAd}})
        for (const char* name : {"a.swf", "b.swf"}) {
            swf::Writer w(8, QSize(200, 150), 25);
            w.place(w.defineRect(QRectF(0, 0, 200, 150), colour), 1);
            w.showFrame();
            ASSERT_TRUE(write(st + "/Media/" + folder + "/Plain/" + name, w.finish()));
        }
    // One break a few seconds after the start, one ad in it; the overlays where they do not cover each other.
    ASSERT_TRUE(write(st + "/Settings.ini",
                      "[Output]\nShow=True\nMonitor2=False\n"
                      "[Playlist]\nLastPlaylist=Day.plt\nPlayLocation=0\nOneAfterAnother=1\nLastPlay=1\n"
                      "LastPlaySchdule=1\nLastPositionSchdule=0\n"
                      "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\n"
                      "[AdSettings]\nShow=True\n"
                      "[VideoAd]\nShow=True\nAdPlay=1\nAdTime=1\nAdTimeCount=48\nLastIndex=0\n"
                      "[WebFeed]\nShow=True\n"
                      "[Logo]\nShow=True\nPath=" + stb + "/Media/Logo/Plain/plain.png\nLeft=9300\n"
                      "[Clock]\nShow=True\nPath=" + stb + "/Media/Clock/Plain/plain.png\nLeft=14250\n"
                      "[Stiker]\nShow=True\nPath=" + stb + "/Media/Stiker/Plain/plain.png\nLeft=1500\n"
                      "[BreakingNews]\nShow=True\nLeft=9000\n"
                      "[FlashAd]\nShow=True\nLastPath=" + stb + "/Media/FlashAd/Plain\n"
                      "[LeftSideAd]\nShow=True\nLastPath=" + stb + "/Media/LeftSideAd/Plain\n"));
    ASSERT_TRUE(write(st + "/Window.ini",
                      "[FrmLogoShow]\nLeft=9300\nTop=900\n[frmClockShow]\nLeft=14250\nTop=900\n"
                      "[frmStikerShow]\nLeft=1500\nTop=5250\n[frmBreakingNews]\nLeft=9000\nTop=5250\n"
                      "[frmFlashAdShow]\nLeft=5250\nTop=5250\n"));
    QProcess lay;
    lay.setWorkingDirectory(sourceDir());
    lay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lay.setStandardOutputFile(QProcess::nullDevice());
    lay.start(QStringLiteral("bash"), {sourceDir() + "/scripts/lay-station", buildDir(), st});
    ASSERT_TRUE(lay.waitForFinished(180000) && lay.exitCode() == 0) << "scripts/lay-station failed";
    const QString ini = st + "/Settings.ini";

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
    const QString shot = dir.path() + QStringLiteral("/shot.png");
    auto sees = [&](const std::function<bool(const QImage&)>& f, int ms) {
        return QTest::qWaitFor([&] { return f(screen(shot)); }, ms);
    };

    // The first programme, with every overlay and the web feed standing over it.
    EXPECT_TRUE(sees([](const QImage& s) { return share(s, kGrey) > 0.3; }, 30000)) << "the first programme did not play";
    bool logo = false, clock = false, sticker = false, ticker = false, web = false, flashAd = false, sideAd = false;
    sees([&](const QImage& s) {
        logo |= share(s, kLogo) > 0.005;
        clock |= share(s, kClock) > 0.005;
        sticker |= share(s, kSticker) > 0.005;
        ticker |= share(s, kTicker, {}, 40) > 0.003;
        web |= share(s, kWebBox, {}, 30) > 0.005;
        flashAd |= share(s, kFlashAd, {}, 40) > 0.003;
        sideAd |= share(s, kSideAd, {}, 40) > 0.003;
        return logo && clock && sticker && ticker && web && flashAd && sideAd;
    }, 20000);
    EXPECT_TRUE(logo) << "no logo over the picture";
    EXPECT_TRUE(clock) << "no clock over the picture";
    EXPECT_TRUE(sticker) << "no sticker over the picture";
    EXPECT_TRUE(ticker) << "no ticker over the picture";
    EXPECT_TRUE(web) << "no web feed over the picture";
    EXPECT_TRUE(flashAd) << "no Flash ad over the picture";
    EXPECT_TRUE(sideAd) << "no left-side ad beside the picture";

    // The next programme follows, and the stored place follows it.
    EXPECT_TRUE(sees([](const QImage& s) { return share(s, kOlive) > 0.3; }, 20000)) << "the output did not advance";
    EXPECT_TRUE(QTest::qWaitFor([&] { return value(ini, "Playlist/LastPlaySchdule") == "2"; }, 5000))
        << "LastPlaySchdule " << value(ini, "Playlist/LastPlaySchdule").toStdString();

    // The break: the programme leaves the screen for the ad, the ad's place in the list moves on, the programme comes
    // back and moves on from where it paused.
    const QString adIndex = value(ini, "VideoAd/LastIndex");
    EXPECT_TRUE(sees([](const QImage& s) { return share(s, kOlive) < 0.05; }, 30000)) << "no break";
    EXPECT_TRUE(QTest::qWaitFor([&] { return value(ini, "VideoAd/LastIndex") != adIndex; }, 5000))
        << "the video-ad list did not move on";
    EXPECT_TRUE(sees([](const QImage& s) { return share(s, kOlive) > 0.3; }, 20000)) << "the programme did not resume";
    EXPECT_LT(value(ini, "VideoAd/AdTimeCount").toInt(), 48) << "the countdown did not start again";

    // The strip rotates its ads: the stored ad changes.
    const QString ad = value(ini, "AdSettings/LastAd");
    EXPECT_TRUE(QTest::qWaitFor([&] { return value(ini, "AdSettings/LastAd") != ad; }, 40000))
        << "the strip stayed on ad " << ad.toStdString();

    // Ctrl+X asks; Yes (the default button) ends the program.
    ASSERT_EQ(proc.state(), QProcess::Running) << "the program ended on its own";
    QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "640", "360"});
    QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+x"});
    QTest::qWait(1500);
    QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"});
    const bool ended = proc.waitForFinished(15000);
    EXPECT_TRUE(ended) << "Ctrl+X and Yes did not end the program";
    if (!ended) {
        proc.kill();
        proc.waitForFinished();
    } else {
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proc.exitCode(), 0);
    }
    // What the station stored is whole after its exit.
    EXPECT_EQ(value(ini, "Playlist/LastPlaylist"), "Day.plt");
    EXPECT_EQ(value(ini, "VideoAd/Show"), "True");
}

} // namespace
