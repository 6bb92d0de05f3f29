// The whole station as a channel runs it, on a real X display: the built program laid out by scripts/lay-station with
// every feature switched on (timed playlist, time and day schedules, crawler ads, video-ad breaks, logo, clock,
// sticker, ticker, Flash ad, left-side ad, web feed from a local page). Checked from the screen and from the INI files:
// the programmes advance, the schedules start their entry and playlist on time, a break plays and the programme
// resumes, the strip rotates its ads, the overlays stand over the picture, and Ctrl+X answered Yes ends it.
#include "core/convert/convert.h"
#include "support/missing.h"
#include "every_feature.h"
#include "whole_station.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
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
using namespace station::testing::whole;

namespace {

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
    ASSERT_TRUE(layEveryFeature(st, kFromDaysFirstEntry, 48));
    const QString ini = st + "/Settings.ini";
    QProcess proc;
    ASSERT_TRUE(startStation(proc, dir.path(), st));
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

// A playlist entry of the given start time (its section name).
QByteArray entry(const QDateTime& at, const QString& name, const QString& path, int seconds)
{
    return "\r\n[" + convert::startTimeText(at.time()).toUtf8() + "]\r\nDuration=0:0:" + QByteArray::number(seconds)
           + "\r\nEndTime=" + convert::startTimeText(at.addSecs(seconds).time()).toUtf8() + "\r\nFileName="
           + name.toUtf8() + "\r\nPath=" + path.toUtf8() + "\r\n";
}

TEST(WholeStation, SchedulesStartTheirEntryAndPlaylistOnTimeWithEveryFeatureOn)
{
    STATION_NEEDS_TOOL("ffmpeg");
    STATION_NEEDS_TOOL("import");
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    QTemporaryDir dir;
    const QString st = dir.path() + QStringLiteral("/station");
    ASSERT_TRUE(makeClip(st + "/Programmes/grey.mp4", "gray", 90));
    ASSERT_TRUE(makeClip(st + "/Programmes/teal.mp4", "teal", 60));
    ASSERT_TRUE(makeClip(st + "/Programmes/maroon.mp4", "maroon", 60));
    // The programme on air goes on until the time schedule starts the entry of its second; later the day schedule
    // switches to another playlist, whose entry then starts at its own second. The first break is a minute away.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(1);
    const QDateTime tealAt = t0.addSecs(22), switchAt = t0.addSecs(30), maroonAt = t0.addSecs(36);
    ASSERT_TRUE(write(st + "/Playlist/Day.plt", entry(t0.addSecs(-3600), "grey", st + "/Programmes/grey.mp4", 90)
                                                  + entry(tealAt, "teal", st + "/Programmes/teal.mp4", 60)));
    ASSERT_TRUE(write(st + "/Playlist/Night.plt", entry(maroonAt, "maroon", st + "/Programmes/maroon.mp4", 60)));
    ASSERT_TRUE(write(st + "/Schedule.ini", "[" + convert::scheduleKey(switchAt.date(), switchAt.time()).toUtf8()
                                                + "]\nPlaylistName=Night.plt\n"));
    ASSERT_TRUE(layEveryFeature(st, kFromDaysFirstEntry + "TimeON=1\nDaySchdule=1\n", 0));
    const QString ini = st + "/Settings.ini";
    QProcess proc;
    ASSERT_TRUE(startStation(proc, dir.path(), st));
    const QString shot = dir.path() + QStringLiteral("/shot.png");
    // Waits until the screen shows mostly the colour; the wall-clock time it was first seen, or an invalid one.
    auto seenAt = [&](QColor c, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (share(screen(shot), c) > 0.3) return QDateTime::currentDateTime();
            QTest::qWait(100);
        }
        return QDateTime();
    };

    EXPECT_TRUE(seenAt(kGrey, 20000).isValid()) << "the programme on air did not play";
    const QDateTime teal = seenAt(kTeal, 40000);
    ASSERT_TRUE(teal.isValid()) << "the time schedule did not start its entry";
    EXPECT_GE(tealAt.msecsTo(teal), -1000) << "the scheduled entry started before its time";
    EXPECT_LE(tealAt.msecsTo(teal), 5000) << "the scheduled entry started late";
    const QDateTime maroon = seenAt(kMaroon, 30000);
    ASSERT_TRUE(maroon.isValid()) << "the switched playlist's entry did not start";
    EXPECT_GE(maroonAt.msecsTo(maroon), -1000);
    EXPECT_LE(maroonAt.msecsTo(maroon), 5000);
    EXPECT_EQ(value(ini, "Playlist/LastPlaylist"), "Night.plt") << "the day schedule's switch was not stored";
    EXPECT_EQ(proc.state(), QProcess::Running) << "the program ended on its own";
    proc.kill();
    proc.waitForFinished();
}

} // namespace
