// FrmWeb on the fake platform: pages loaded from Page.ini, the start-up page, the on-top tick, the opacity and the
// hand-off to the settings dialog when the window unloads.
#include "web_feed_fixture.h"
#include "webfeed/web_feed_files.h"
#include "webfeed/web_feed_transparent.h"
#include <QLabel>

namespace station::testing {
namespace {

const QByteArray kPages = "[Weather]\nURL=http://127.0.0.1/w.html\nPageTop=-1500\nPageLeft=-300\nFrmHeight=1500\n"
                          "FrmWidth=4500\nFrmTop=600\nFrmLeft=900\n";

TEST_F(WebFeedTest, LoadPageOfAnUnknownNameGivesTheDefaults)
{
    pages(kPages);
    FrmWeb& w = web();
    w.LoadPage(QStringLiteral("Nowhere"));
    EXPECT_EQ(w.geometry(), QRect(200, 200, 200, 133));   // 3000 x 2000 twips at (3000, 3000)
    EXPECT_EQ(w.WebLeft(), 0);
    EXPECT_EQ(w.WebTop(), 0);
    EXPECT_EQ(browser().locationUrl(), QString());
    EXPECT_EQ(CurrentPageName(), QStringLiteral("Nowhere"));
}

TEST_F(WebFeedTest, LoadPagePutsThePageAtItsOffsetsUnderTheWindow)
{
    pages(kPages);
    FrmWeb& w = web();
    w.LoadPage(QStringLiteral("weather"));   // section names match whatever their case
    EXPECT_EQ(w.geometry(), QRect(60, 40, 300, 100));
    EXPECT_EQ(w.Web->view()->geometry(), QRect(-20, -100, 1920, 1080));
    EXPECT_EQ(w.picWeb->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(browser().navigations.last(), QStringLiteral("http://127.0.0.1/w.html"));
    EXPECT_TRUE(browser().silent);
    EXPECT_FALSE(w.picWeb->isEnabled());   // presses reach the window: it can be dragged
}

TEST_F(WebFeedTest, TheStartUpPageLoadsWithTheWindow)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=Weather\n");
    EXPECT_EQ(browser().navigations, QStringList{QStringLiteral("http://127.0.0.1/w.html")});
    EXPECT_EQ(CurrentPageName(), QStringLiteral("Weather"));
}

TEST_F(WebFeedTest, OnTopIsSetOnceHalfASecondAfterLoad)
{
    struct {
        const char* file;
        bool onTop;
    } cases[] = {{"[Display]\nOnTop=1\n", true}, {"[Display]\nOnTop=0\n", false}, {"[Display]\nOnTop=\n", false},
                 {nullptr, false}};
    for (const auto& c : cases) {
        QFile::remove(fake.dir.filePath(QStringLiteral("settings_page.ini")));
        if (c.file) pageSettings(c.file);
        FrmWeb& w = web();
        EXPECT_TRUE(fake.fakeDesktop.onTop.value(&w)) << "on top from creation";
        fake.fakeClock.advanceMs(499);
        EXPECT_TRUE(w.win->OnTop());
        fake.fakeClock.advanceMs(1);
        EXPECT_EQ(w.win->OnTop(), c.onTop) << (c.file ? c.file : "no file");
        EXPECT_EQ(fake.fakeDesktop.onTop.value(&w), c.onTop);
        w.win->SetOnTop(!c.onTop);
        fake.fakeClock.advanceMs(2000);
        EXPECT_EQ(w.win->OnTop(), !c.onTop) << "the tick acts once";
        Forms::unloadAll();
    }
}

TEST_F(WebFeedTest, SetTransparentResults)
{
    FrmWeb& w = web();
    EXPECT_EQ(SetTransparent(&w, 128), kTransparentApplied);
    EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&w), 128 / 255.0);
    for (int alpha : {256, -1, 300}) {
        EXPECT_EQ(SetTransparent(&w, alpha), kAlphaOutOfRange) << alpha;
        EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&w), 128 / 255.0) << alpha;
    }
    EXPECT_EQ(SetTransparent(&w, 255), kTransparentApplied);
    EXPECT_DOUBLE_EQ(fake.fakeDesktop.opacity.value(&w), 1.0);
    EXPECT_EQ(SetTransparent(nullptr, 128), kTransparentFailed);
}

// Nothing of the window reaches the screen until its page is there, nor while the page cannot be loaded: no empty
// white page, no error page. The failing page is named once however often the refresh tries it again, and shows
// the moment a refresh finds it.
TEST_F(WebFeedTest, APageThatCannotLoadLeavesTheWindowShowingNothing)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=Weather\n[Settings]\nRefresh=1\n");
    FrmWeb& w = web();
    EXPECT_TRUE(fake.fakeDesktop.blank.value(&w)) << "nothing shows while the page loads";
    EXPECT_FALSE(w.showsPage());
    dialog();   // refreshes the page every second

    ::testing::internal::CaptureStderr();
    browser().finishLoad(false, QStringLiteral("connection refused"));
    for (int i = 0; i < 3; ++i) {
        const int before = browser().refreshes;
        fake.fakeClock.advanceMs(1000);
        ASSERT_EQ(browser().refreshes, before + 1) << "tried again at each refresh";
        EXPECT_TRUE(fake.fakeDesktop.blank.value(&w));
        browser().finishLoad(false, QStringLiteral("connection refused"));
    }
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(err.count(QStringLiteral("http://127.0.0.1/w.html")), 1) << err.toStdString();
    EXPECT_TRUE(fake.fakeDesktop.blank.value(&w));

    fake.fakeClock.advanceMs(1000);
    browser().finishLoad(true);
    EXPECT_FALSE(fake.fakeDesktop.blank.value(&w)) << "the page shows once it is there";
    EXPECT_TRUE(w.showsPage());

    // Another page: nothing until it is there; an empty address never shows.
    w.LoadPage(QStringLiteral("Nowhere"));
    EXPECT_TRUE(fake.fakeDesktop.blank.value(&w));
    browser().finishLoad(false);
    EXPECT_TRUE(fake.fakeDesktop.blank.value(&w));
}

TEST_F(WebFeedTest, StatusTextGoesToTheInfoLabel)
{
    FrmWeb& w = web();
    browser().onStatusTextChange(QStringLiteral("Done"));
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral("Done"));
}

TEST_F(WebFeedTest, UnloadSavesThePositionAndClosesTheDialog)
{
    pages(kPages);
    pageSettings("[StartUpPage]\nPageName=Weather\n");
    FrmWeb& w = web();
    w.SetWebTop(-1600);
    w.move(90, 75);
    dialog();
    ASSERT_TRUE(Forms::unload<FrmWeb>());
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());
    EXPECT_EQ(page(QStringLiteral("Weather"), "PageTop"), QStringLiteral("-1600"));
    EXPECT_EQ(page(QStringLiteral("Weather"), "PageLeft"), QStringLiteral("-300"));
    EXPECT_EQ(page(QStringLiteral("Weather"), "FrmLeft"), QStringLiteral("1350"));
    EXPECT_EQ(page(QStringLiteral("Weather"), "FrmTop"), QStringLiteral("1125"));
    EXPECT_EQ(page(QStringLiteral("Weather"), "FrmWidth"), QStringLiteral("4500"));
    EXPECT_EQ(page(QStringLiteral("Weather"), "URL"), QStringLiteral("http://127.0.0.1/w.html"));
}

} // namespace
} // namespace station::testing
