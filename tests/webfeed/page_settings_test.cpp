// frmPageSettings on the fake platform and the fake clock: pages added, deleted, loaded and saved; the nudges and
// their repeat; on top, opacity, automatic refresh and zoom; "&Exit".
#include "web_feed_fixture.h"
#include "webfeed/web_feed_files.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <array>

namespace station::testing {

void WebFeedTest::select(const QString& name)
{
    QListWidget* list = dialog().listPage;
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.first());
    dialog().listPage_Click();
}

namespace {

const QByteArray kPages = "[News]\nURL=http://127.0.0.1/n.html\nPageTop=0\nPageLeft=0\nFrmHeight=1500\n"
                          "FrmWidth=4500\nFrmTop=600\nFrmLeft=900\n"
                          "[Score]\nURL=http://127.0.0.1/s.html\nPageTop=-300\nPageLeft=-600\n";

TEST_F(WebFeedTest, LoadFillsThePageListAndTheLabel)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=Score\n");
    frmPageSettings& d = dialog();
    ASSERT_EQ(d.listPage->count(), 2);
    EXPECT_EQ(d.listPage->item(0)->text(), QStringLiteral("News"));
    EXPECT_EQ(d.lblStartPage->text(), QStringLiteral("Start up page: Score"));
    EXPECT_EQ(d.cmbMin->count(), 120);
    EXPECT_EQ(d.cmbMin->itemText(4), QStringLiteral("5 Min"));
    EXPECT_FALSE(d.chkEnable->isChecked());
}

TEST_F(WebFeedTest, ClickingAPageShowsItsAddressAndLoadLoadsIt)
{
    pages(kPages);
    select(QStringLiteral("Score"));
    frmPageSettings& d = dialog();
    EXPECT_EQ(d.txtURL->text(), QStringLiteral("http://127.0.0.1/s.html"));
    d.btnGo_Click();
    EXPECT_EQ(browser().navigations.last(), QStringLiteral("http://127.0.0.1/s.html"));
    EXPECT_EQ(web().WebLeft(), -600);
    EXPECT_EQ(d.lblStartPage->text(), QStringLiteral("Loaded page: Score"));
    EXPECT_FALSE(web().isVisible()) << "the dialog loads the window without showing it";
    d.btnStartUPpage_Click();
    EXPECT_EQ(setting("StartUpPage", "PageName"), QStringLiteral("Score"));
}

TEST_F(WebFeedTest, AMouseClickOnRightMovesThePage200Twips)
{
    frmPageSettings& d = dialog();
    d.show();
    QTest::mouseClick(d.btnLocation[1], Qt::LeftButton);
    EXPECT_EQ(web().WebLeft(), 200);
    QTest::mouseClick(d.btnLocation[2], Qt::LeftButton);
    EXPECT_EQ(web().WebTop(), -200);
}

TEST_F(WebFeedTest, HoldingDownRepeatsEvery50Ms)
{
    frmPageSettings& d = dialog();
    d.btnLocation_MouseDown(3);
    fake.fakeClock.advanceMs(1000);
    d.btnLocation_MouseUp(3);
    EXPECT_EQ(web().WebTop(), 100 + 20 * 100);
    fake.fakeClock.advanceMs(1000);
    EXPECT_EQ(web().WebTop(), 2100) << "the release stops the repeat";
}

TEST_F(WebFeedTest, AutomaticRefreshEveryPickedPeriod)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=News\n");
    frmPageSettings& d = dialog();
    d.chkRefresh->setChecked(true);
    d.chkRefresh_Click();
    EXPECT_TRUE(d.cmbMin->isEnabled());
    d.cmbMin->setCurrentIndex(4);
    d.cmbMin_Click();
    EXPECT_EQ(setting("Settings", "Min"), QStringLiteral("5 Min"));
    EXPECT_EQ(setting("Settings", "Refresh"), QStringLiteral("1"));
    fake.fakeClock.advanceMs(299'000);
    EXPECT_EQ(browser().refreshes, 0);
    fake.fakeClock.advanceMs(1000);
    EXPECT_EQ(browser().refreshes, 1);
    fake.fakeClock.advanceMs(300'000);
    EXPECT_EQ(browser().refreshes, 2);
    d.chkRefresh->setChecked(false);
    d.chkRefresh_Click();
    fake.fakeClock.advanceMs(600'000);
    EXPECT_EQ(browser().refreshes, 2);
    EXPECT_FALSE(d.cmbMin->isEnabled());
}

// The stored refresh runs with the feed on air from the window's load, whether or not the dialog is open: 20 s
// with the dialog never opened, 20 s with it open, 20 s after it closed. Opening and closing it neither starts
// the period afresh nor adds a second refresh.
TEST_F(WebFeedTest, StoredRefreshRunsWithTheFeedWhetherOrNotTheDialogIsOpen)
{
    struct {
        const char* file;
        std::array<int, 3> refreshes;   // in each 20 s: before the dialog, with it open, after it closed
    } cases[] = {
        {"[Settings]\nRefresh=1\nMin=\n", {20, 20, 20}},   // no period: every second
        {"[Settings]\nRefresh=1\nMin=1 Min\n", {0, 0, 1}},
        {"[Settings]\nRefresh=0\nMin=1 Min\n", {0, 0, 0}},
        {nullptr, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no settings_page.ini");
        QFile::remove(fake.dir.filePath(QStringLiteral("settings_page.ini")));
        if (c.file) pageSettings(c.file);
        web().show();
        std::array<int, 3> seen{};
        for (int phase = 0; phase < 3; ++phase) {
            if (phase == 1) dialog();
            if (phase == 2) dialog().vkCommand5_Click();
            const int before = browser().refreshes;
            fake.fakeClock.advanceMs(20'000);
            seen[size_t(phase)] = browser().refreshes - before;
        }
        EXPECT_EQ(seen, c.refreshes);
        Forms::unloadAll();
    }
}

// The close box does what "&Ok" does: the dialog goes (and with it the refresh of a feed window it loaded without
// showing); opened again it shows the stored settings, not the boxes as they were left.
TEST_F(WebFeedTest, TheCloseBoxUnloadsTheDialog)
{
    pageSettings("[Settings]\nRefresh=1\nMin=\n");
    frmPageSettings& d = dialog();
    d.show();
    d.txtURL->setText(QStringLiteral("typed, never stored"));
    const QPointer<frmPageSettings> closed(&d);
    d.close();
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());
    const int before = browser().refreshes;
    fake.fakeClock.advanceMs(10'000);
    EXPECT_EQ(browser().refreshes, before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(dialog().txtURL->text(), QString());
}

// Typed text in the period box is taken only as a whole number of minutes from 1 to 120 (stored as the listed
// choice); anything else is refused, and the stored period and the refresh keep going as they were.
TEST_F(WebFeedTest, TypedRefreshPeriodIsTakenOnlyAsWholeMinutesInRange)
{
    struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"abc", "2 Min"}, {"0", "2 Min"},     {"121", "2 Min"},     {"2.5", "2 Min"}, {"-3", "2 Min"},
                 {"", "2 Min"},    {"7", "7 Min"},     {"7 Min", "7 Min"},   {" 120 ", "120 Min"}};
    for (const auto& c : cases) {
        pageSettings("[Settings]\nRefresh=1\nMin=2 Min\n");
        frmPageSettings& d = dialog();
        d.show();
        d.cmbMin->setEditText(QString::fromLatin1(c.typed));
        QTest::keyClick(d.cmbMin->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(setting("Settings", "Min"), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(d.cmbMin->currentText(), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(d.cmbMin->count(), 120) << "typed text joined the list: " << c.typed;
        const int before = browser().refreshes;
        fake.fakeClock.advanceMs(60'000);
        EXPECT_EQ(browser().refreshes, before) << c.typed;
        Forms::unloadAll();
    }
}

TEST_F(WebFeedTest, OpacityIsAppliedAndStored)
{
    pageSettings("[Display]\nTrans=200\n");
    frmPageSettings& d = dialog();
    EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&web()), 200 / 255.0) << "applied when the dialog is created";
    d.scrlTrans->setValue(128);
    EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&web()), 128 / 255.0);
    d.scrlTrans->setValue(260);   // stored, changes nothing
    EXPECT_EQ(d.txtTrans->text(), QStringLiteral("260"));
    EXPECT_EQ(setting("Display", "Trans"), QStringLiteral("260"));
    EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&web()), 128 / 255.0);
}

// Without a stored opacity the scroll bar cannot take 0 and would stop at 10: the feed all but invisible.
TEST_F(WebFeedTest, NoStoredOpacityKeepsTheWindowOpaque)
{
    for (const char* file : {"", "[Display]\nTrans=\n", "[Display]\nTrans=abc\n"}) {
        pageSettings(file);
        dialog();
        EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&web(), -1), 1.0) << file;
        Forms::unloadAll();
    }
}

TEST_F(WebFeedTest, StayOnTopIsAppliedAndStored)
{
    pageSettings("[Display]\nOnTop=1\n");
    frmPageSettings& d = dialog();
    EXPECT_TRUE(d.chkOntop->isChecked());
    EXPECT_TRUE(web().win->OnTop());
    d.chkOntop->setChecked(false);
    d.chkOntop_Click();
    EXPECT_FALSE(web().win->OnTop());
    EXPECT_EQ(setting("Display", "OnTop"), QStringLiteral("0"));
}

TEST_F(WebFeedTest, EnableClickLetsThePageTakeClicks)
{
    frmPageSettings& d = dialog();
    d.chkEnable->setChecked(true);
    d.chkEnable_Click();
    EXPECT_TRUE(web().picWeb->isEnabled());
    d.chkEnable->setChecked(false);
    d.chkEnable_Click();
    EXPECT_FALSE(web().picWeb->isEnabled());
}

TEST_F(WebFeedTest, DeletingTheShownPageThenSavingWritesItsGeometryAgain)
{
    pages(kPages);
    select(QStringLiteral("News"));
    frmPageSettings& d = dialog();
    d.btnGo_Click();
    d.btnDelete_Click();
    EXPECT_EQ(d.listPage->count(), 1);
    d.btnSave_Click();
    EXPECT_EQ(d.listPage->count(), 2);
    EXPECT_EQ(page(QStringLiteral("News"), "URL"), QStringLiteral("<none>"));
    EXPECT_EQ(page(QStringLiteral("News"), "FrmWidth"), QStringLiteral("4500"));
    EXPECT_EQ(page(QStringLiteral("News"), "FrmLeft"), QStringLiteral("900"));
    EXPECT_EQ(page(QStringLiteral("News"), "PageTop"), QStringLiteral("0"));
}

TEST_F(WebFeedTest, AddPageStoresTheAddressAndTheWindowsPlace)
{
    pages(kPages);
    frmPageSettings& d = dialog();
    web().move(100, 50);
    fake.fakeDialogs.texts = {QStringLiteral("Clock"), QStringLiteral("file:///tmp/clock.html")};
    d.btnAdd_Click();
    EXPECT_EQ(d.listPage->count(), 3);
    EXPECT_EQ(page(QStringLiteral("Clock"), "URL"), QStringLiteral("file:///tmp/clock.html"));
    EXPECT_EQ(page(QStringLiteral("Clock"), "FrmWidth"), QStringLiteral("28800"));
    EXPECT_EQ(page(QStringLiteral("Clock"), "FrmHeight"), QStringLiteral("16200"));
    EXPECT_EQ(page(QStringLiteral("Clock"), "FrmLeft"), QStringLiteral("1500"));
    EXPECT_EQ(page(QStringLiteral("Clock"), "FrmTop"), QStringLiteral("750"));
    EXPECT_EQ(page(QStringLiteral("Clock"), "PageTop"), QStringLiteral("0"));
    EXPECT_TRUE(fake.fakeDialogs.messages().isEmpty());
}

TEST_F(WebFeedTest, AddPageAfterCancellingBothBoxesAddsAnEmptyName)
{
    frmPageSettings& d = dialog();
    d.btnAdd_Click();
    ASSERT_EQ(d.listPage->count(), 1);
    EXPECT_EQ(d.listPage->item(0)->text(), QString());
    EXPECT_EQ(page(QString(), "URL"), QString());
}

// A name already in the list would have its page's address and geometry written over without a word.
TEST_F(WebFeedTest, AddPageUnderATakenNameIsRefusedWithAMessage)
{
    pages(kPages);
    frmPageSettings& d = dialog();
    fake.fakeDialogs.texts = {QStringLiteral("news"), QStringLiteral("http://elsewhere/")};
    d.btnAdd_Click();
    ASSERT_EQ(fake.fakeDialogs.messages().size(), 1);
    EXPECT_TRUE(fake.fakeDialogs.messages().first().contains(QStringLiteral("already")));
    EXPECT_EQ(page(QStringLiteral("News"), "URL"), QStringLiteral("http://127.0.0.1/n.html"));
    EXPECT_EQ(page(QStringLiteral("News"), "FrmWidth"), QStringLiteral("4500"));
}

// The store cannot keep a name with a line break: the operator is told instead of losing the page silently.
TEST_F(WebFeedTest, AddPageWithANameTheStoreRefusesSaysSo)
{
    frmPageSettings& d = dialog();
    fake.fakeDialogs.texts = {QStringLiteral("two\nlines"), QStringLiteral("http://x/")};
    d.btnAdd_Click();
    ASSERT_EQ(fake.fakeDialogs.messages().size(), 1);
    EXPECT_TRUE(fake.fakeDialogs.messages().first().contains(QStringLiteral("cannot be stored")));
    EXPECT_EQ(d.listPage->count(), 0);
}

TEST_F(WebFeedTest, ZoomQueryAndStep)
{
    frmPageSettings& d = dialog();
    d.vkCommand1_Click();
    EXPECT_EQ(fake.fakeDialogs.messages(), QStringList{QStringLiteral("The current font size is 2")});
    d.vkCommand2_Click();
    EXPECT_EQ(browser().zoom(), 3);
    d.vkCommand2_Click();
    d.vkCommand2_Click();
    EXPECT_EQ(browser().zoom(), 4);
}

TEST_F(WebFeedTest, PreviewShowsTheSelectedPageInTheDialogsOwnBrowser)
{
    pages(kPages);
    select(QStringLiteral("News"));
    frmPageSettings& d = dialog();
    d.Preview();
    auto& pre = static_cast<FakeBrowser&>(*d.WebPre);
    EXPECT_EQ(pre.navigations.last(), QStringLiteral("http://127.0.0.1/n.html"));
    EXPECT_TRUE(pre.silent);
    pre.onStatusTextChange(QStringLiteral("Done"));
    EXPECT_EQ(d.lblUrlPre->text(), QStringLiteral("Done"));
}

// "&Exit" ends the program without asking; the desktop's panels come back first, or they would stay hidden.
TEST_F(WebFeedTest, ExitSavesThePositionShowsTheTaskbarAndEnds)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=News\n");
    frmPageSettings& d = dialog();
    web().SetWebLeft(-700);
    fake.fakeDesktop.taskbarShown = false;
    d.vkCommand3_Click();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(fake.fakeDesktop.taskbarShown);
    EXPECT_EQ(page(QStringLiteral("News"), "PageLeft"), QStringLiteral("-700"));
    EXPECT_TRUE(fake.fakeDialogs.messages().isEmpty());
}

} // namespace
} // namespace station::testing
