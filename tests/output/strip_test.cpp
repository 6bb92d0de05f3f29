// The crawler strip and the side-ad panel of the output window.
#include "core/output/crawl_step.h"
#include "core/output/crawler_strip.h"
#include "core/convert/value_notes.h"
#include "output_fixture.h"
#include "support/special_files.h"

namespace station::testing {
namespace {

class Strip : public OutputTest {
protected:
    // A header of 900 twips (60 px), end panels of 1500 twips (100 px), the strip 300 twips above the bottom edge and
    // a picture of 9000 x 600 twips (600 x 40 px).
    void loadAd(const QString& left = QStringLiteral("l.swf"), const QString& right = QStringLiteral("r.swf"))
    {
        CrawlHeaderHeight = QStringLiteral("900");
        CrawlSideWidth = QStringLiteral("1500");
        CrawlAdTop = QStringLiteral("300");
        CrawlSpeed = QStringLiteral("100");
        window().ViewAd(QStringLiteral("h.swf"), picture(QStringLiteral("scorl.jpg"), 600, 40), left, right);
    }
    QWidget* flash() { return window().Flash->view(); }
    QWidget* left() { return window().FlashLeft->view(); }
    QWidget* right() { return window().FlashRight->view(); }
};

TEST_F(Strip, ViewAdLoadsTheMoviesAndLaysTheStripOut)
{
    loadAd();
    auto& w = window();
    EXPECT_EQ(movie(w.Flash.get()).movie(), QStringLiteral("h.swf"));
    EXPECT_EQ(movie(w.FlashLeft.get()).movie(), QStringLiteral("l.swf"));
    EXPECT_EQ(movie(w.FlashRight.get()).movie(), QStringLiteral("r.swf"));
    EXPECT_EQ(flash()->geometry(), QRect(0, 0, 1920, 60));
    EXPECT_EQ(w.Pic->geometry(), QRect(0, 60, 600, 40));
    EXPECT_EQ(left()->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(right()->geometry(), QRect(1820, 0, 100, 100));
    EXPECT_EQ(w.PicAd->geometry(), QRect(0, 1080 - 100 - 20, 1920, 100));
    EXPECT_TRUE(left()->isVisibleTo(w.PicAd));
    EXPECT_TRUE(right()->isVisibleTo(w.PicAd));
    // The end panels cover the ends of the header and of the picture.
    const auto kids = w.PicAd->children();
    EXPECT_LT(kids.indexOf(flash()), kids.indexOf(w.Pic));
    EXPECT_LT(kids.indexOf(w.Pic), kids.indexOf(left()));
    EXPECT_LT(kids.indexOf(left()), kids.indexOf(right()));
}

TEST_F(Strip, EmptyEndPathHidesThePanelButKeepsItsSize)
{
    loadAd(QString(), QString());
    EXPECT_FALSE(left()->isVisibleTo(window().PicAd));
    EXPECT_FALSE(right()->isVisibleTo(window().PicAd));
    EXPECT_EQ(left()->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(right()->geometry(), QRect(1820, 0, 100, 100));
    loadAd();
    EXPECT_TRUE(left()->isVisibleTo(window().PicAd));
}

TEST_F(Strip, PositionValueLiftsTheStripFromTheBottomEdge)
{
    loadAd();
    struct { const char* adTop; int top; } cases[] = {{"0", 980}, {"", 980}, {"300", 960}, {"1500", 880}, {"x", 980}};
    for (const auto& c : cases) {
        CrawlAdTop = QString::fromLatin1(c.adTop);
        window().SetHeight();
        EXPECT_EQ(window().PicAd->y(), c.top) << c.adTop;
    }
}

// Hand-edited lengths never take the strip off the window (1920 x 1080 px, the picture 40 px high): each is held
// and named once on standard error, the stored text is left as it is.
TEST_F(Strip, LengthsAreHeldToTheWindow)
{
    struct {
        const char *header, *side, *adTop;
        QRect strip;       // PicAd
        int sidePixels;    // each end panel's width
        const char* note;  // a part of what standard error says
    } cases[] = {
        {"900", "1500", "300", QRect(0, 960, 1920, 100), 100, ""},
        {"1000000", "1500", "300", QRect(0, 0, 1920, 1080), 100,
         "HeaderHeight is \"1000000\", not a number from 0 to 15600: 15600 is used"},
        {"1e300", "1500", "0", QRect(0, 0, 1920, 1080), 100, "HeaderHeight is \"1e300\""},
        {"900", "1500", "99999999", QRect(0, 0, 1920, 100), 100,
         "AdTop is \"99999999\", not a number from 0 to 14700: 14700 is used"},
        {"900", "1500", "-500", QRect(0, 980, 1920, 100), 100,
         "AdTop is \"-500\", not a number from 0 to 14700: 0 is used"},
        {"900", "1e300", "300", QRect(0, 960, 1920, 100), 960,
         "SideWidth is \"1e300\", not a number from 0 to 14400: 14400 is used"},
        {"-900", "-1500", "300", QRect(0, 1020, 1920, 40), 0, "SideWidth is \"-1500\""},
    };
    loadAd();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.side + " " + c.adTop);
        convert::forgetNotes();
        CrawlValuesFrom = QStringLiteral("Ads/a/adinfo.ini");
        CrawlHeaderHeight = QString::fromLatin1(c.header);
        CrawlSideWidth = QString::fromLatin1(c.side);
        CrawlAdTop = QString::fromLatin1(c.adTop);
        ::testing::internal::CaptureStderr();
        window().SetHeight();
        window().SetHeight();
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(window().PicAd->geometry(), c.strip);
        EXPECT_EQ(left()->width(), c.sidePixels);
        EXPECT_EQ(right()->geometry().right(), 1919);
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.note))) << err.toStdString();
        for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("Ads/a/adinfo.ini [Settings] "))) << line.toStdString();
            EXPECT_EQ(err.count(line), 1) << line.toStdString();
        }
        EXPECT_EQ(CrawlHeaderHeight, QString::fromLatin1(c.header));
    }
}

// The previous advertiser's picture never runs under another ad's header: an empty picture asks for the next ad.
TEST_F(Strip, MissingPictureLeavesNoPicture)
{
    loadAd();
    window().ViewAd(QStringLiteral("h2.swf"), pf.path(QStringLiteral("missing.jpg")), {}, {});
    EXPECT_TRUE(window().Pic->pixmap().isNull());
    EXPECT_EQ(window().Pic->size(), QSize(0, 0));
    EXPECT_EQ(movie(window().Flash.get()).movie(), QStringLiteral("h2.swf"));
}

// Each file of an ad (header, strip picture, left and right end) that is no file the strip can show is passed over
// without opening it for reading (a FIFO would hold the station until something wrote to it), and told once in a
// notice that names it on standard error. A bad strip picture leaves the strip empty, never the previous ad's picture.
class StripBadFiles : public Strip, public ::testing::WithParamInterface<int> {};

TEST_P(StripBadFiles, NothingBlocksAndEachFileIsToldOnce)
{
    const int at = GetParam();   // which file of the ad is the bad one
    loadAd();
    const QString good[] = {pf.writeFile("Ads/Good/head.swf", "FWS"), picture("Ads/Good/scorl.jpg", 600, 40),
                            pf.writeFile("Ads/Good/left.swf", "FWS"), pf.writeFile("Ads/Good/right.swf", "FWS")};
    for (const BadFile& bad : makeBadFiles(pf.path(QStringLiteral("Ads/Bad")), QStringLiteral(".jpg"))) {
        QString files[4] = {good[0], good[1], good[2], good[3]};
        files[at] = bad.path;
        pf.fakeDialogs.noticed.clear();
        ::testing::internal::CaptureStderr();
        {
            FifoRescue rescue(bad.path);
            for (int round = 0; round < 2; ++round) window().ViewAd(files[0], files[1], files[2], files[3]);
            EXPECT_FALSE(rescue.rescued()) << bad.kind << ": loading the ad blocked";
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(pf.fakeDialogs.noticed.size(), 1u) << bad.kind;
        EXPECT_EQ(pf.fakeDialogs.noticed[0].subject, bad.path) << bad.kind;
        EXPECT_NE(err.find(bad.path.toStdString()), std::string::npos) << bad.kind << ": " << err;
        EXPECT_EQ(window().Pic->size(), at == 1 ? QSize(0, 0) : QSize(600, 40)) << bad.kind;
    }
    EXPECT_TRUE(pf.fakeDialogs.asked.empty());
}

std::string fileOfTheAd(const ::testing::TestParamInfo<int>& i)
{
    static const char* const names[] = {"Header", "Picture", "LeftEnd", "RightEnd"};
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(EachFileOfTheAd, StripBadFiles, ::testing::Values(0, 1, 2, 3), fileOfTheAd);

// 9000 twips at 100 a tick: -9000 after the 90th tick is not past the edge yet, -9100 after the 91st is; the 92nd
// asks for the next ad and moves nothing.
TEST_F(Strip, PictureLeavesTheStripAndTheNextAdIsAskedFor)
{
    loadAd();
    auto& w = window();
    ticks(90);
    EXPECT_EQ(w.PicLeft(), -9000);
    EXPECT_EQ(crawlerNextAds, 0);
    ticks(1);
    EXPECT_EQ(w.PicLeft(), -9100);
    EXPECT_EQ(crawlerNextAds, 0);
    ticks(1);
    EXPECT_EQ(crawlerNextAds, 1);
    EXPECT_EQ(w.PicLeft(), -9100);
    EXPECT_EQ(w.Pic->x(), -607);   // -606.67 px
}

TEST_F(Strip, NextAdRestartsThePictureAtTheLeftEdge)
{
    loadAd();
    onCrawlerNextAd = [this] { window().ViewAd(QStringLiteral("h.swf"), pf.path(QStringLiteral("scorl.jpg")), {}, {}); };
    ticks(92);
    EXPECT_EQ(crawlerNextAds, 1);
    EXPECT_EQ(window().PicLeft(), 0);
    ticks(1);
    EXPECT_EQ(window().PicLeft(), -100);
}

TEST_F(Strip, SpeedZeroNeverBringsTheNextAd)
{
    loadAd();
    CrawlSpeed = QStringLiteral("0");
    ticks(10000);
    EXPECT_EQ(window().PicLeft(), 0);
    EXPECT_EQ(crawlerNextAds, 0);
}

TEST_F(Strip, StoppedTimerHoldsThePicture)
{
    loadAd();
    ticks(10);
    window().Timer1->setEnabled(false);
    ticks(100);
    EXPECT_EQ(window().PicLeft(), -1000);
    window().Timer1->setEnabled(true);
    ticks(1);
    EXPECT_EQ(window().PicLeft(), -1100);
}

TEST_F(Strip, PainterPlacesThePictureWhereTheRunningStepHasTakenItByNow)
{
    loadAd();
    auto& w = window();
    pf.fakeClock.advance(std::chrono::microseconds(kLogicalTickMicros * 3 / 2));   // one tick and a half
    EXPECT_EQ(w.PicLeft(), -100);
    EXPECT_EQ(w.crawlerStrip()->paintedLeft(), -10);   // -150 twips
    w.crawlerStrip()->frame();
    EXPECT_EQ(w.Pic->x(), -10);
    w.Timer1->setEnabled(false);
    EXPECT_EQ(w.crawlerStrip()->paintedLeft(), -7);    // -100 twips, standing
}

TEST_F(Strip, StripTimerCatchesUpMissedTicksFromElapsedTime)
{
    FakeClock clock;
    StripTimer t(clock);
    int n = 0;
    t.onTick = [&] { ++n; };
    t.setInterval(1);
    t.setEnabled(true);
    clock.advance(std::chrono::microseconds(kLogicalTickMicros * 5));
    EXPECT_EQ(n, 5);
    t.catchUp();                        // nothing more is due
    EXPECT_EQ(n, 5);
    t.setEnabled(false);
    clock.advance(std::chrono::seconds(1));
    t.catchUp();
    EXPECT_EQ(n, 5);
}

TEST_F(Strip, DraggedStripReturnsToTheLeftEdgeAndKeepsItsHeight)
{
    loadAd();
    auto& w = window();
    const QPoint start = w.PicAd->pos();
    auto send = [](QWidget* to, QEvent::Type type, QPoint global) {
        QMouseEvent e(type, QPointF(10, 10), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    send(w.Pic, QEvent::MouseButtonPress, QPoint(500, 1000));
    send(w.Pic, QEvent::MouseMove, QPoint(560, 700));
    EXPECT_EQ(w.PicAd->pos(), start + QPoint(60, -300));
    send(w.Pic, QEvent::MouseButtonRelease, QPoint(560, 700));
    EXPECT_EQ(w.PicAd->pos(), QPoint(0, start.y() - 300));
    EXPECT_TRUE(pf.fakeDesktop.moves.isEmpty());   // the window itself stays
    w.SetHeight();
    EXPECT_EQ(w.PicAd->pos(), start);
}

TEST_F(Strip, SideAdCoversTheLeftEdgeDownToTheStrip)
{
    loadAd();
    auto& w = window();
    tw::setWidth(w.PicSide, 3000);
    w.SideAd();
    EXPECT_TRUE(w.PicSide->isVisibleTo(&w));
    EXPECT_EQ(w.PicSide->geometry(), QRect(0, 0, 200, 1080 - 100));
    EXPECT_EQ(w.FlashSideAd->view()->geometry(), QRect(0, 0, 200, 980));
    // A taller strip shrinks the panel at the next SideAd.
    CrawlHeaderHeight = QStringLiteral("1800");
    w.SetHeight();
    EXPECT_EQ(w.PicSide->height(), 980);
    w.SideAd();
    EXPECT_EQ(w.PicSide->height(), 1080 - 160);
}

TEST_F(Strip, SideAdKeepsTheDesignWidth)
{
    window().SideAd();
    EXPECT_EQ(window().PicSide->width(), 161);   // 2415 twips
}

} // namespace
} // namespace station::testing

namespace station::testing {
namespace {

// The step alone: moves by the speed (a negative speed moves right), and asks for the next ad only once the left
// edge lies beyond the picture's width left of the strip.
TEST(CrawlStepRule, MovesUntilThePictureIsWhollyOut)
{
    struct {
        double left, width, speed;
        CrawlStep expected;
    } cases[] = {
        {0, 9000, 100, {-100, false}},
        {-9000, 9000, 100, {-9100, false}},   // exactly its width out: one more move
        {-9100, 9000, 100, {-9100, true}},
        {-9001, 9000, 0, {-9001, true}},
        {500, 0, 15, {485, false}},
        {-1, 0, 15, {-1, true}},              // no picture: the next ad at once
        {-50, 9000, -20, {-30, false}},
    };
    for (const auto& c : cases) {
        const CrawlStep s = crawlStep(c.left, c.width, c.speed);
        EXPECT_EQ(s.left, c.expected.left) << c.left << " " << c.width << " " << c.speed;
        EXPECT_EQ(s.nextAd, c.expected.nextAd) << c.left << " " << c.width << " " << c.speed;
    }
}

} // namespace
} // namespace station::testing
