// The control window's side of the video-ad breaks: the start-up row, the switch and the settings entry.
#include "ads/frmVideoAdSett.h"
#include "shell/station_fixture.h"
#include <QAction>

using namespace station;
using namespace station::testing;

namespace {

// Start-up with Show=True loads the settings dialog hidden and starts its countdown: one second on
// the fake clock writes the stored AdTimeCount back one higher, 10 becoming 11.
TEST_F(StationTest, StartUpLoadsTheDialogHiddenAndStartsTheCountdown)
{
    frmMid& m = load(kPlain + "[VideoAd]\r\nShow=True\r\nAdTime=1\r\nAdTimeCount=10\r\n");
    EXPECT_TRUE(m.m_VideoAd);
    EXPECT_TRUE(m.mnu("mnuShowVideoAd")->isChecked());
    ASSERT_TRUE(Forms::isLoaded<frmVideoAdSett>());
    auto& w = Forms::get<frmVideoAdSett>();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Timer1().isEnabled());
    fake.fakeClock.advanceMs(1000);
    EXPECT_EQ(stored("VideoAd", "AdTimeCount"), QStringLiteral("11"));
}

TEST_F(StationTest, StartUpWithVideoAdsOffLoadsNothing)
{
    frmMid& m = load(kPlain + "[VideoAd]\r\nShow=False\r\n");
    EXPECT_FALSE(m.m_VideoAd);
    EXPECT_FALSE(Forms::isLoaded<frmVideoAdSett>());
}

TEST_F(StationTest, SwitchingVideoAdsOffStopsTheCountdownAndHidesTheDialog)
{
    // Settings without a [VideoAd] section leave the feature off, so opening the settings entry
    // only shows the dialog.
    frmMid& m = load(kPlain);
    m.click("mnuVideoAdSettings");
    ASSERT_TRUE(Forms::isLoaded<frmVideoAdSett>());
    auto& w = Forms::get<frmVideoAdSett>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Timer1().isEnabled());   // the feature is off: the dialog alone starts no countdown
    // The first click switches the feature on and starts the countdown in the dialog that is
    // already open; the second switches it off, hides the dialog and stores Show=False.
    m.click("mnuShowVideoAd");
    EXPECT_TRUE(w.Timer1().isEnabled());
    EXPECT_TRUE(w.isVisible());
    m.click("mnuShowVideoAd");
    EXPECT_FALSE(w.Timer1().isEnabled());
    EXPECT_FALSE(w.isVisible());
    // Switching off only hides the dialog; it stays loaded.
    EXPECT_TRUE(Forms::isLoaded<frmVideoAdSett>());
    EXPECT_EQ(stored("VideoAd", "Show"), QStringLiteral("False"));
}

} // namespace
