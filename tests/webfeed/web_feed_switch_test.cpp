// The web feed in the control window: its switch with the internet check, its start-up row, its settings entry and
// its place in OnTopSet.
#include "shell/station_fixture.h"
#include "webfeed/FrmWeb.h"
#include "webfeed/frmPageSettings.h"
#include "shell/feature_switches.h"
#include <QAction>

namespace station::testing {
namespace {

using WebFeedSwitch = StationTest;

TEST_F(WebFeedSwitch, StoredOnShowsTheWindowAtStart)
{
    frmMid& m = load(kPlain + "[WebFeed]\nShow=True\n");
    ASSERT_TRUE(Forms::isLoaded<FrmWeb>());
    EXPECT_TRUE(Forms::get<FrmWeb>().isVisible());
    EXPECT_TRUE(m.m_WebFeed);
    EXPECT_TRUE(m.mnu(QStringLiteral("mnuShowWebFeed"))->isChecked());
}

TEST_F(WebFeedSwitch, SwitchAsksForTheInternetFirst)
{
    frmMid& m = load(kPlain);
    fake.fakeNet.connected = false;
    m.click(QStringLiteral("mnuShowWebFeed"));
    EXPECT_FALSE(Forms::isLoaded<FrmWeb>());
    EXPECT_EQ(fake.fakeDialogs.messages(), QStringList{kNoInternetMsg});
    fake.fakeNet.connected = true;
    m.click(QStringLiteral("mnuShowWebFeed"));
    ASSERT_TRUE(Forms::isLoaded<FrmWeb>());
    EXPECT_EQ(stored("WebFeed", "Show"), QStringLiteral("True"));
    m.click(QStringLiteral("mnuShowWebFeed"));
    EXPECT_FALSE(Forms::isLoaded<FrmWeb>());
    EXPECT_EQ(stored("WebFeed", "Show"), QStringLiteral("False"));
}

TEST_F(WebFeedSwitch, SettingsEntryOpensTheDialogOnlyWhenOnline)
{
    frmMid& m = load(kPlain);
    fake.fakeNet.connected = false;
    m.click(QStringLiteral("mnuWebfeedSetttings"));
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());
    fake.fakeNet.connected = true;
    m.click(QStringLiteral("mnuWebfeedSetttings"));
    ASSERT_TRUE(Forms::isLoaded<frmPageSettings>());
    EXPECT_TRUE(Forms::get<frmPageSettings>().isVisible());
}

TEST_F(WebFeedSwitch, MaskingPutsTheShownFeedOnTop)
{
    frmMid& m = load(kPlain + "[WebFeed]\nShow=True\n");
    FrmWeb& w = Forms::get<FrmWeb>();
    fake.fakeClock.advanceMs(600);   // the on-top tick: not on top without a stored wish
    ASSERT_FALSE(w.win->OnTop());
    m.click(QStringLiteral("mnuMasking"));
    EXPECT_TRUE(w.win->OnTop());
}

} // namespace
} // namespace station::testing
