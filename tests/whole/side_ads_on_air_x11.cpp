// The left-side ad panel's rotation as it reaches the air, checked from the screen on the built program: the panel
// stays on the air from one ad to the next (the ad that is up stays until the next has drawn), and each ad is on air
// its own length, counted from its first frame, while busy loops keep the station's two processors busy.
#include "on_air.h"
#include <QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing::whole;
using namespace station::testing::whole::on_air;
using station::bench::Look;

namespace {

TEST_F(MoviesOnAir, SideAdsUnderLoadEachStayOnAirForTheirOwnLengthAndThePanelNeverLeaves)
{
    STATION_NEEDS_TOOL("taskset");
    const QString clip = st_ + "/Programmes/grey.mp4";
    ASSERT_TRUE(makeClip(clip, "gray", 60));
    ASSERT_TRUE(writePlaylist(clip, 60));
    const QString folder = st_ + "/Media/LeftSideAd/Short";
    ASSERT_TRUE(writeShortAds(folder, kSideAd.size()));
    ASSERT_TRUE(write(st_ + "/Settings.ini",
                      settings(st_, {{"LeftSideAd", "LastPath=" + folder.toUtf8() + "\nWidth=" +
                                                        twips(kSidePanelWidth) + "\n"}})));

    BusyLoops load(3, "0,1");
    ASSERT_EQ(load.running(), 3u) << "the busy loops did not start";
    ASSERT_TRUE(start("0,1"));
    const QRect centre(kSideAd.center() - QPoint(2, 2), QSize(5, 5));
    ASSERT_TRUE(watch([&](const Look& s) { return shortAdOf(s.at(centre.center().x(), centre.center().y())) >= 0; },
                      60000, 100))
        << "no side ad came on air" << keep(look({0, 0, 1280, 720}), "side-rotation");
    bench::ScreenSampler sampler(centre);
    sampler.recordCentre();
    QTest::qWait(13000);
    sampler.stop();
    ASSERT_FALSE(sampler.failed()) << "the screen could not be read";
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    // The panel never leaves the air between two ads: not for one frame of the output.
    expectShortAdsOnAirForTheirLength(sampler.centreChanges(), 0.25, 0);
}

} // namespace
