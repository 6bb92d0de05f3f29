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
                      settingsWith(st_, {{"LeftSideAd", "LastPath=" + folder.toUtf8() + "\nWidth=" +
                                                        twips(kSidePanelWidth) + "\n"}})));

    // The panel never leaves the air between two ads: not for one frame of the output.
    expectShortAdsRotatingUnderLoad(kSideAd, "no side ad came on air", "side-rotation", 0);
}

} // namespace
