// The web feed in the control window: its switch with the internet check, its start-up row, its settings entry and
// its place in OnTopSet.
#include "shell/station_fixture.h"
#include "webfeed/FrmWeb.h"
#include "webfeed/frmPageSettings.h"
#include "shell/feature_switches.h"
#include "support/fake_devices.h"
#include <QAction>
#include <QCheckBox>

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

// The feed switched on at start-up refreshes its page as settings_page.ini says, though nobody ever opened "Web feed
// settings": a page that was refused is asked for again at each period and shows once it is there. Opening the
// dialog in the middle of a period and closing it again neither starts the count afresh, nor adds a second refresh,
// nor stops it.
TEST_F(WebFeedSwitch, StoredRefreshRunsFromStartUpWithoutTheDialog)
{
    fake.writeFile(QStringLiteral("Page.ini"), "[Feed]\r\nURL=http://127.0.0.1:9/feed.html\r\n");
    fake.writeFile(QStringLiteral("settings_page.ini"),
                   "[StartUpPage]\r\nPageName=Feed\r\n[Settings]\r\nRefresh=1\r\nMin=1 Min\r\n");
    frmMid& m = load(kPlain + "[WebFeed]\nShow=True\n");
    ASSERT_TRUE(Forms::isLoaded<FrmWeb>());
    FrmWeb& w = Forms::get<FrmWeb>();
    auto& b = static_cast<FakeBrowser&>(*w.Web);
    ASSERT_EQ(b.navigations, QStringList{QStringLiteral("http://127.0.0.1:9/feed.html")});
    b.finishLoad(false, QStringLiteral("connection refused"));

    for (int period = 1; period <= 3; ++period) {
        fake.fakeClock.advanceMs(59'000);
        ASSERT_EQ(b.refreshes, period - 1) << "before the end of period " << period;
        fake.fakeClock.advanceMs(1000);
        ASSERT_EQ(b.refreshes, period) << "at the end of period " << period;
        EXPECT_FALSE(w.showsPage());
        b.finishLoad(false, QStringLiteral("connection refused"));
    }
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());

    const int timers = fake.fakeClock.enabledTimers();   // the one-shot ones of the start have run
    fake.fakeClock.advanceMs(30'000);
    m.click(QStringLiteral("mnuWebfeedSetttings"));
    ASSERT_TRUE(Forms::isLoaded<frmPageSettings>());
    EXPECT_TRUE(Forms::get<frmPageSettings>().chkRefresh->isChecked());
    fake.fakeClock.advanceMs(29'000);
    EXPECT_EQ(b.refreshes, 3) << "opening the dialog started the period afresh";
    fake.fakeClock.advanceMs(1000);
    EXPECT_EQ(b.refreshes, 4) << "one refresh at the period, the dialog open";
    fake.fakeClock.advanceMs(30'000);
    Forms::get<frmPageSettings>().vkCommand5_Click();   // "&Ok"
    ASSERT_FALSE(Forms::isLoaded<frmPageSettings>());
    fake.fakeClock.advanceMs(30'000);
    EXPECT_EQ(b.refreshes, 5) << "the dialog closed";
    fake.fakeClock.advanceMs(60'000);
    EXPECT_EQ(b.refreshes, 6);
    EXPECT_EQ(fake.fakeClock.enabledTimers(), timers) << "a timer of the dialog was left running";

    b.finishLoad(true);
    EXPECT_TRUE(w.showsPage()) << "the page shows once a refresh finds it";
    EXPECT_EQ(b.navigations.size(), 1) << "nothing but the refresh loads the page again";
}

// Refresh off, or the feed off, is no refresh however long the station runs; also not when the settings dialog,
// opened and closed with the feed off, left the feed's window loaded out of sight.
TEST_F(WebFeedSwitch, NoRefreshWhenItOrTheFeedIsOff)
{
    struct {
        const char* settingsPage;
        const char* feed;
        bool dialog;
    } cases[] = {
        {"[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=0\nMin=1 Min\n", "True", false},
        {"[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=0\nMin=1 Min\n", "True", true},
        {"[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=1\nMin=1 Min\n", "False", false},
        {"[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=1\nMin=1 Min\n", "False", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settingsPage) + " feed " + c.feed + (c.dialog ? " dialog" : ""));
        fake.browsers.clear();
        fake.writeFile(QStringLiteral("Page.ini"), "[Feed]\nURL=http://127.0.0.1:9/feed.html\n");
        fake.writeFile(QStringLiteral("settings_page.ini"), c.settingsPage);
        frmMid& m = load(kPlain + "[WebFeed]\nShow=" + c.feed + "\n");
        if (c.dialog) {
            m.click(QStringLiteral("mnuWebfeedSetttings"));
            ASSERT_TRUE(Forms::isLoaded<frmPageSettings>());
            Forms::get<frmPageSettings>().vkCommand5_Click();
            ASSERT_TRUE(Forms::isLoaded<FrmWeb>());
        }
        fake.fakeClock.advanceMs(600'000);
        for (FakeBrowser* b : fake.browsers) EXPECT_EQ(b->refreshes, 0);
        Forms::unloadAll();
    }
}

} // namespace
} // namespace station::testing
