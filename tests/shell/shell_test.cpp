// The control window's shell: hot keys, close and hide, tray, status line, tools, child windows, About box.
#include "ads/frmAdSett.h"
#include "shell/frmAbout.h"
#include "shell/frmSettings.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "platform/qt/controls_statusbar.h"
#include "station_fixture.h"
#include "core/shared/shared.h"
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace station;
using namespace station::testing;

namespace {

// The text is compared exactly, so it must match the prompt character for character; the Ctrl+X
// test and both exit entries are checked against this one constant.
const QString kExitQuestion = QStringLiteral("Are You Sure you wnat to EXIT from Merivon 6.0?");

TEST_F(StationTest, CtrlOShowsTheCursorOnceEachTimeAndStoresIt)
{
    // With ShowMouse=0 the load leaves the fake's cursor count at -1. Each Ctrl+O (id 3) adds one,
    // so two presses give 0 and then 1 rather than stopping at 0. The first press also writes
    // ShowMouse=1.
    load("[Settings]\nStartUp=1\nShowMouse=0\nShowTaskbar=1\n");
    ASSERT_EQ(fake.fakeDesktop.cursorCount, -1);
    fake.fakeDesktop.pressHotKey(3);
    EXPECT_EQ(fake.fakeDesktop.cursorCount, 0);
    EXPECT_EQ(stored("Settings", "ShowMouse"), QStringLiteral("1"));
    fake.fakeDesktop.pressHotKey(3);
    EXPECT_EQ(fake.fakeDesktop.cursorCount, 1);
}

TEST_F(StationTest, CtrlTShowsTheTaskbarAndStoresItEvenWhenShown)
{
    // kPlain already has the taskbar shown, yet Ctrl+T (id 2) still makes the show call: the call
    // counter must rise by exactly one, and ShowTaskbar=1 is written back.
    load(kPlain);
    ASSERT_TRUE(fake.fakeDesktop.taskbarShown);
    const int calls = fake.fakeDesktop.taskbarCalls;
    fake.fakeDesktop.pressHotKey(2);
    EXPECT_TRUE(fake.fakeDesktop.taskbarShown);
    EXPECT_EQ(fake.fakeDesktop.taskbarCalls, calls + 1);
    EXPECT_EQ(stored("Settings", "ShowTaskbar"), QStringLiteral("1"));
}

TEST_F(StationTest, CtrlXAsksBeforeEnding)
{
    load("[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=0\n");
    // Answers are used in order. The first press gets No, so there is no exit and the taskbar
    // hidden by ShowTaskbar=0 stays hidden. The second gets Yes, which counts one exit through the
    // fixture's exit function and shows the taskbar again.
    fake.fakeDialogs.answers = {MsgAnswer::No, MsgAnswer::Yes};
    fake.fakeDesktop.pressHotKey(1);
    ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u);
    EXPECT_EQ(fake.fakeDialogs.asked[0].text, kExitQuestion);
    EXPECT_EQ(fake.fakeDialogs.asked[0].title, QStringLiteral("Exit"));
    EXPECT_EQ(fake.fakeDialogs.asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(fake.fakeDesktop.taskbarShown);

    fake.fakeDesktop.pressHotKey(1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(fake.fakeDesktop.taskbarShown);
}

TEST_F(StationTest, OtherHotKeyIdsDoNothing)
{
    // StartUp=0 keeps the control window hidden, so the test can see that unhandled ids neither
    // show it nor ask anything.
    frmMid& m = load("[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n");
    fake.fakeDesktop.pressHotKey(4);
    // 263 is 256 + 7; only the low byte, 7, counts, and it has no handler, so it is ignored just
    // like id 4.
    fake.fakeDesktop.pressHotKey(256 + 7);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(fake.fakeDialogs.asked.empty());
    // The id is taken as an 8-bit number: 256 + 3 is Ctrl+O.
    fake.fakeDesktop.pressHotKey(256 + 3);
    // Reaching 1 shows that id 259 ran the Ctrl+O handler through its low byte, 3.
    EXPECT_EQ(fake.fakeDesktop.cursorCount, 1);
}

TEST_F(StationTest, ExitEntriesAskTheSameQuestion)
{
    frmMid& m = load(kPlain);
    // One No per entry: the menu's Exit and the tray's Exit both ask, and refusing either leaves
    // the exit count at 0.
    fake.fakeDialogs.answers = {MsgAnswer::No, MsgAnswer::No};
    m.click(QStringLiteral("mnuExit"));
    m.click(QStringLiteral("mnuTrayExit"));
    EXPECT_EQ(fake.fakeDialogs.messages(), QStringList({kExitQuestion, kExitQuestion}));
    EXPECT_EQ(exits, 0);
}

TEST_F(StationTest, CloseIsRefusedAndHidesToTheTray)
{
    frmMid& m = load(kPlain);
    ASSERT_TRUE(m.isVisible());
    // close() returns false because the close is refused; the form stays registered as loaded,
    // only hides, and gets a tray icon to come back by.
    EXPECT_FALSE(m.close());
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmMid>());
    EXPECT_TRUE(tray().isVisible());
    // Activating the icon shows the window again.
    tray().activate();
    EXPECT_TRUE(m.isVisible());
    // Once shown, the icon stays.
    EXPECT_TRUE(tray().isVisible());
}

TEST_F(StationTest, HideMeLeavesNoTrayIcon)
{
    frmMid& m = load(kPlain);
    // Hide me hides the window without showing a tray icon, so the way back tested here is hot key
    // 0.
    m.click(QStringLiteral("mnuHideMe"));
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(tray().isVisible());
    fake.fakeDesktop.pressHotKey(0);
    EXPECT_TRUE(m.isVisible());
}

TEST_F(StationTest, RightClickOnTheTrayPopsUpItsMenu)
{
    frmMid& m = load(kPlain);
    // menuOf returns the pop-up of the hidden mnuTray entry. Separators are written as "-", so
    // order and grouping are compared in one list.
    QMenu* menu = m.menuOf(QStringLiteral("mnuTray"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, QStringList({"Show me", "About", "-", "Exit"}));

    // Only button value 2 pops the menu up; 1 and 4 leave it closed.
    tray().mouseUp(1);
    tray().mouseUp(4);
    EXPECT_FALSE(menu->isVisible());
    tray().mouseUp(2);
    EXPECT_TRUE(menu->isVisible());
    // Closed so the pop-up does not stay open over the rest of the test.
    menu->hide();

    m.hide();
    // The tray menu's Show me entry (mnuShow) brings a hidden control window back.
    m.click(QStringLiteral("mnuShow"));
    EXPECT_TRUE(m.isVisible());
}

TEST_F(StationTest, StatusLineEverySecond)
{
    // With [AdSettings] Show=True only the crawler flag reads True. One second after load the tick
    // has written panels 2 to 9 as "name value" pairs, put the fake clock's 10:00:01 in panel 1,
    // and left panel 10 empty.
    frmMid& m = load(kPlain + "[AdSettings]\nShow=True\n");
    fake.fakeNet.connected = false;
    fake.fakeClock.advanceMs(1000);
    const QStringList expected = {"Crawlers Ad True", "Video Ad False", "Flash Ad False", "Show clock False",
                                  "Show web feed False", "Show logo False", "Show Stiker False", "Internet False"};
    // Panel i + 2 is checked against expected[i]; streaming i + 2 names the failing panel.
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(m.Panel->panelText(i + 2), expected[i]) << i + 2;
    EXPECT_TRUE(m.Panel->panelText(1).contains(QStringLiteral("10:00:01"))) << m.Panel->panelText(1).toStdString();
    EXPECT_EQ(m.Panel->panelCount(), 10);
    EXPECT_EQ(m.Panel->panelText(10), QString());

    // Each tick asks the network afresh, so three seconds add three queries, and the switch to
    // connected shows up as Internet True.
    const int queries = fake.fakeNet.queries;
    fake.fakeNet.connected = true;
    // This click turns the crawler off again, and the next tick shows Crawlers Ad False.
    m.click(QStringLiteral("mnuShowCrawlersAd"));
    fake.fakeClock.advanceMs(3000);
    EXPECT_EQ(fake.fakeNet.queries, queries + 3);   // asked afresh every second
    EXPECT_EQ(m.Panel->panelText(2), QStringLiteral("Crawlers Ad False"));
    EXPECT_EQ(m.Panel->panelText(9), QStringLiteral("Internet True"));
    EXPECT_EQ(m.Panel->panelText(10), QString());
}

TEST_F(StationTest, ToolsStartFromTheToolsFolder)
{
    frmMid& m = load(kPlain);
    // Each tool entry starts one program from the Tools folder. started holds one list per start,
    // in click order, and each list holds only the program's path.
    m.click(QStringLiteral("mnuSWF(0)"));
    m.click(QStringLiteral("mnuSWF(1)"));
    m.click(QStringLiteral("mnuVideoConvert(1)"));
    m.click(QStringLiteral("mnuQuicksupport"));
    ASSERT_EQ(fake.fakeDesktop.started.size(), 4);
    EXPECT_EQ(fake.fakeDesktop.started[0], QStringList{fake.path("Tools/SWF Easy.exe")});
    EXPECT_EQ(fake.fakeDesktop.started[1], QStringList{fake.path("Tools/FlashMaker.exe")});
    EXPECT_EQ(fake.fakeDesktop.started[2], QStringList{fake.path("Tools/FormatFactory.exe")});
    EXPECT_EQ(fake.fakeDesktop.started[3], QStringList{fake.path("Tools/Tolquin.exe")});
}

TEST_F(StationTest, RemoteSupportOfflineOnlySaysSo)
{
    frmMid& m = load(kPlain);
    // Offline, the remote-support entry starts nothing and only shows the message.
    fake.fakeNet.connected = false;
    m.click(QStringLiteral("mnuTeamviewer"));
    EXPECT_TRUE(fake.fakeDesktop.started.isEmpty());
    EXPECT_EQ(fake.fakeDialogs.messages(), QStringList{
        QStringLiteral("Your PC is not cinnected to internet. Please try again later.")});
}

TEST_F(StationTest, TurnOffMonitorPowersTheMonitorOff)
{
    frmMid& m = load(kPlain);
    // Called directly because its entry, mnuTurnOffMonitor, is hidden and disabled (see the menu
    // table in switches_test.cpp). One call gives one power-off in the fake.
    m.TurnOffMonitor();
    EXPECT_EQ(fake.fakeDesktop.monitorOffs, 1);
}

TEST_F(StationTest, ChildWindowLivesInsideAndBringsTheWindowUp)
{
    // StartUp=0 starts the control window hidden, so opening a child must bring it up as well.
    frmMid& m = load("[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n");
    ASSERT_FALSE(m.isVisible());
    m.click(QStringLiteral("mnuSettings"));
    EXPECT_TRUE(m.isVisible());
    // The settings form is wrapped in a QMdiSubWindow of the control window's mdiArea rather than
    // opened as its own window.
    frmSettings& s = Forms::get<frmSettings>();
    auto* sub = qobject_cast<QMdiSubWindow*>(s.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), m.mdiArea);
    EXPECT_TRUE(sub->isVisible());

    // Hidden again with the control window, showing the child brings both up.
    s.hide();
    EXPECT_FALSE(sub->isVisible());
    m.hide();
    s.show();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(sub->isVisible());

    // Unloading the child leaves no empty frame behind.
    Forms::unload<frmSettings>();
    // Deferred deletions happen only when posted DeferredDelete events are processed. Without
    // this, the unloaded child's frame could still be listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the crawler dialog, which start-up always loads, keeps its frame.
    const auto left = m.mdiArea->subWindowList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.front()->widget()->objectName(), QStringLiteral("frmAdSett"));
}

TEST_F(StationTest, AboutBoxOpensCentredOnTopAndOkUnloadsIt)
{
    frmMid& m = load(kPlain);
    // mnuAbout2 opens About as a top-level window, not an MDI child. It is kept on top and centred
    // horizontally on the first fake monitor, within 2 pixels.
    m.click(QStringLiteral("mnuAbout2"));
    ASSERT_TRUE(Forms::isLoaded<frmAbout>());
    frmAbout& a = Forms::get<frmAbout>();
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(a.isWindow());
    EXPECT_EQ(a.btnLoadScorl->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(a.win->OnTop());
    const QRect screen = fake.fakeMonitors.monitors[0].monitor;
    EXPECT_NEAR(a.frameGeometry().center().x(), screen.center().x(), 2);
    // The Ok button is btnLoadScorl; clicking it unloads the form rather than just hiding it.
    a.btnLoadScorl->click();
    EXPECT_FALSE(Forms::isLoaded<frmAbout>());
}

} // namespace

namespace station::testing {
namespace {

// Start-up loads the crawler dialog hidden, whether the crawler is on or off, and it answers the strip's next-ad
// call; its menu entry shows it inside the control window.
TEST_F(StationTest, CrawlerDialogLoadsHiddenAndOpensFromTheMenu)
{
    // Forms::unloadAll ends each pass so that the next load starts the forms afresh from the newly
    // written Settings.ini. The hidden crawler dialog and its next-ad hook must appear with
    // Show=False as well as with True.
    for (const char* show : {"True", "False"}) {
        frmMid& m = load(kPlain + "[AdSettings]\nShow=" + show + "\n");
        ASSERT_TRUE(Forms::isLoaded<frmAdSett>()) << show;
        EXPECT_FALSE(Forms::get<frmAdSett>().isVisible()) << show;
        EXPECT_TRUE(outputhooks::hooks().crawlerNextAd) << show;
        m.click(QStringLiteral("mnuScorlAsSettings"));
        frmAdSett& d = Forms::get<frmAdSett>();
        EXPECT_TRUE(d.isVisible()) << show;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Crawlers Ad settings"));
        auto* sub = qobject_cast<QMdiSubWindow*>(d.parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->mdiArea(), m.mdiArea);
        Forms::unloadAll();
    }
}

} // namespace
} // namespace station::testing
