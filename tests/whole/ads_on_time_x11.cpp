// Both movie-ad rotations at once (the Flash-ad window and the output's left-side panel), with the overlays on air
// beside them, on the built program pinned to two processors, timed from the screen: each 1, 2 and 3 s ad stays on
// air its own length, counted from when it shows, and neither window ever leaves the air between two ads. First with
// the machine at rest, then with six busy loops on the station's two processors. The next ad is readied out of sight
// while one plays: the change is a swap, and the next ad's load is no part of the ad before's time.
#include "on_air.h"
#include <QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing::whole;
using namespace station::testing::whole::on_air;

namespace {

// Seconds, each ad against its own length: at rest, and with six busy loops on the station's two processors (its
// players then run behind their rate, and the change waits for the next look at the counters and the next paint).
constexpr double kTolerance = 0.4, kLoadedTolerance = 0.75;

TEST_F(MoviesOnAir, BothRotationsChangeAdsOnTimeAtRestAndUnderLoadWithoutLeavingTheAir)
{
    STATION_NEEDS_TOOL("taskset");
    const QString clip = st_ + "/Programmes/grey.mp4";
    ASSERT_TRUE(makeClip(clip, "gray", 60));
    ASSERT_TRUE(writePlaylist(clip, 60));
    const QString flash = st_ + "/Media/FlashAd/Short", side = st_ + "/Media/LeftSideAd/Short";
    ASSERT_TRUE(writeShortAds(flash, kFlashAd.rect.size()));
    ASSERT_TRUE(writeShortAds(side, kSideAd.size()));
    // The overlays play beside the ads: pictures for the logo, clock and sticker, the demo movie in the ticker.
    std::map<QByteArray, QByteArray> on;
    QByteArray windows = windowPlace(kFlashAd);
    for (const Place* p : {&kLogo, &kClock, &kSticker}) {
        const QString picture = st_ + "/Media/" + p->section + "/Plain/plain.png";
        ASSERT_TRUE(makePicture(picture, QColor(255, 0, 255)));
        on[p->section] = overlayKeys(*p, picture);
        windows += windowPlace(*p);
    }
    on[kTicker.section] = "Left=" + twips(kTicker.rect.x()) + "\n";
    windows += windowPlace(kTicker);
    on["FlashAd"] = "LastPath=" + flash.toUtf8() + "\n" + rotationKeys(kFlashAd);
    on["LeftSideAd"] = "LastPath=" + side.toUtf8() + "\nWidth=" + twips(kSidePanelWidth) + "\n";
    ASSERT_TRUE(write(st_ + "/Settings.ini", settingsWith(st_, on)));
    ASSERT_TRUE(write(st_ + "/Window.ini", windows));
    ASSERT_TRUE(start("0,1"));

    const QRect flashCentre(kFlashAd.rect.center() - QPoint(2, 2), QSize(5, 5));
    const QRect sideCentre(kSideAd.center() - QPoint(2, 2), QSize(5, 5));
    ASSERT_TRUE(watch(
        [&](const Look& s) {
            return shortAdOf(s.at(flashCentre.center().x(), flashCentre.center().y())) >= 0 &&
                   shortAdOf(s.at(sideCentre.center().x(), sideCentre.center().y())) >= 0;
        },
        60000, 100))
        << "the short ads did not both come on air" << keep(look({0, 0, 1280, 720}), "ads-on-time");
    // A few seconds for the station to settle (its pages made, the overlays up) before the rest is timed.
    QTest::qWait(3000);

    // Ten seconds of each rotation (more than a round of 1 + 2 + 3 s), every change of each ad's centre timed.
    auto timeBoth = [&](const char* phase, double tolerance) {
        bench::ScreenSampler flashSampler(flashCentre), sideSampler(sideCentre);
        flashSampler.recordCentre();
        sideSampler.recordCentre();
        QTest::qWait(10000);
        flashSampler.stop();
        sideSampler.stop();
        ASSERT_FALSE(flashSampler.failed() || sideSampler.failed()) << "the screen could not be read";
        ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
        {
            SCOPED_TRACE(std::string("the Flash-ad window, ") + phase);
            std::printf("Flash ad, %s:\n", phase);
            expectShortAdsOnAirForTheirLength(flashSampler.centreChanges(), tolerance, 0);
        }
        {
            SCOPED_TRACE(std::string("the left-side panel, ") + phase);
            std::printf("left-side ad, %s:\n", phase);
            expectShortAdsOnAirForTheirLength(sideSampler.centreChanges(), tolerance, 0);
        }
    };
    timeBoth("at rest", kTolerance);
    BusyLoops load(6, "0,1");
    ASSERT_EQ(load.running(), 6u) << "the busy loops did not start";
    QTest::qWait(1000);
    timeBoth("six busy loops on the station's processors", kLoadedTolerance);
}

} // namespace
