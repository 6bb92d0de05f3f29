// The crawler preview window and the stand-alone strip window.
#include "crawler_fixture.h"
#include "ads/frmScrlAd.h"
#include "support/special_files.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace station::testing {
namespace {

class Preview : public CrawlerTest {
protected:
    frmAdView& view() { return Forms::get<frmAdView>(); }
    QString picture(int w, int h)
    {
        QImage p(w, h, QImage::Format_RGB32);
        p.fill(Qt::blue);
        const QString path = pf.path("band.jpg");
        p.save(path, "JPG");
        return path;
    }
};

TEST_F(Preview, AdWithoutEndsHidesThemAndLaysTheStripOut)
{
    CrawlHeaderHeight = "600";
    CrawlSideWidth = "900";
    view().ViewAd(pf.path("h.swf"), picture(300, 30), {}, {});
    frmAdView& v = view();
    EXPECT_FALSE(v.FlashLeft->view()->isVisibleTo(&v));
    EXPECT_FALSE(v.FlashRight->view()->isVisibleTo(&v));
    EXPECT_EQ(v.Flash->view()->geometry(), QRect(0, 0, v.width(), 40));
    EXPECT_EQ(v.Pic->geometry(), QRect(0, 40, 300, 30));
    EXPECT_EQ(v.height(), 70);
    EXPECT_EQ(v.FlashRight->view()->width(), 60);
}

// A crawler ad's header and ends come from the ad's own folder: wherever they play (the strip on air, the ad's preview,
// the crawler dialog) they are advertisers' movies, and never share a process with the station's own.
TEST_F(CrawlerTest, HeaderAndEndsAreAdvertisersMoviesInEveryWindow)
{
    makeAds({{"One", "1"}});
    frmAdSett& d = dialog();
    frmAdView& v = Forms::get<frmAdView>();
    const std::pair<const char*, MovieControl*> controls[] = {
        {"strip header", output().Flash.get()},     {"strip left end", output().FlashLeft.get()},
        {"strip right end", output().FlashRight.get()}, {"preview header", v.Flash.get()},
        {"preview left end", v.FlashLeft.get()},    {"preview right end", v.FlashRight.get()},
        {"dialog header", d.FlashHeader.get()},     {"dialog left end", d.FlashLeft.get()},
        {"dialog right end", d.FlashRight.get()},
    };
    for (const auto& [name, m] : controls) {
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->trust(), MovieControl::Trust::Advertiser) << name;
    }
}

// The preview plays the picture through once and then stays without it; a new header height starts it again.
TEST_F(Preview, PictureScrollsThroughOnceAndRestartsWithTheLayout)
{
    CrawlSpeed = "150";
    view().ViewAd(pf.path("h.swf"), picture(20, 10), {}, {});   // 300 twips wide
    frmAdView& v = view();
    for (int i = 0; i < 10; ++i) v.Timer1_Timer();
    EXPECT_EQ(v.picturePosition(), -450);   // 0, -150, -300 still in; -450 is past: no more steps
    CrawlHeaderHeight = "300";
    v.SetHeight();
    EXPECT_EQ(v.picturePosition(), 0);
    CrawlSpeed = "fast";
    v.Timer1_Timer();
    EXPECT_EQ(v.picturePosition(), 0);   // a speed that is no number stops the scroll
}

// The preview reads the strip's pictures by the same rule as the output: what is no regular file is not opened.
TEST_F(Preview, BadPicturesNeitherBlockNorShow)
{
    for (const BadFile& bad : makeBadFiles(pf.path("Ads"), QStringLiteral(".jpg"))) {
        FifoRescue rescue(bad.path);
        view().ViewAd(bad.path, bad.path, bad.path, bad.path);   // jpg header and ends are drawn as pictures too
        EXPECT_FALSE(rescue.rescued()) << bad.kind << ": loading a picture blocked";
        EXPECT_TRUE(view().Pic->pixmap().isNull()) << bad.kind;
    }
}

TEST(ScrlAd, StepAndReEntry)
{
    struct { double left, width, window, next; } cases[] = {
        {0, 900, 28800, -60}, {-900, 900, 28800, -960}, {-960, 900, 28800, 28799}, {-901, 900, 28800, 28799}};
    for (const auto& c : cases) EXPECT_EQ(scrlAdStep(c.left, c.width, c.window), c.next) << c.left;
}

TEST(ScrlAd, EdgesAndResizeLimits)
{
    const QSize size(400, 100);
    EXPECT_EQ(scrlAdEdges({2, 50}, size, 5), unsigned(EdgeLeft));
    EXPECT_EQ(scrlAdEdges({398, 98}, size, 5), unsigned(EdgeRight | EdgeBottom));
    EXPECT_EQ(scrlAdEdges({200, 50}, size, 5), unsigned(EdgeNone));
}

// An edge dragged past the limit (eleven pixels across with zones of five) stops there instead of snapping the
// window back; the other edge of a corner goes on following the pointer.
TEST(ScrlAd, EachEdgeStopsAtTheLimitOnItsOwn)
{
    const QRect start(100, 100, 400, 100);
    struct {
        unsigned edges;
        QPoint delta;
        QRect result;
    } cases[] = {
        {EdgeRight, {50, 0}, QRect(100, 100, 450, 100)},
        {EdgeTop | EdgeLeft, {10, 20}, QRect(110, 120, 390, 80)},
        {EdgeRight, {-391, 0}, QRect(100, 100, 11, 100)},
        {EdgeBottom, {0, -90}, QRect(100, 100, 400, 11)},
        {EdgeLeft, {395, 0}, QRect(489, 100, 11, 100)},
        {EdgeRight | EdgeBottom, {-500, 30}, QRect(100, 100, 11, 130)},
        {EdgeTop | EdgeLeft, {10, 200}, QRect(110, 189, 390, 11)},
        {EdgeTop | EdgeRight, {-600, -600}, QRect(100, -500, 11, 700)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrlAdResized(start, c.edges, c.delta, 5), c.result)
            << c.edges << " " << c.delta.x() << "," << c.delta.y();
}

// The operator drags the bottom right corner far to the left and down: the window stops at its narrowest and grows
// downwards, where it snapped back to its size at the press.
TEST_F(CrawlerTest, ScrlAdCornerDraggedPastTheLimitStopsOneEdgeOnly)
{
    frmScrlAd& w = Forms::get<frmScrlAd>();
    w.setGeometry(100, 100, 400, 100);
    const auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    send(QEvent::MouseButtonPress, {398, 98}, {498, 198}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {398, 98}, {0, 228}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.geometry(), QRect(100, 100, 11, 130));
}

TEST_F(CrawlerTest, ScrlAdSpansTheScreenAndEndsCentredAfterADrag)
{
    frmScrlAd& w = Forms::get<frmScrlAd>();
    EXPECT_EQ(w.width(), 1920);
    w.move(300, 200);
    pf.fakeDesktop.buttons = Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 20), QPointF(500, 220), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 20), QPointF(540, 320), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    pf.fakeDesktop.buttons = Qt::NoButton;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200, 20), QPointF(540, 320), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    EXPECT_EQ(w.y(), 300);
    EXPECT_EQ(w.x(), 0);
    // The picture scrolls 60 twips (4 pixels) a tick.
    pf.fakeClock.advance(std::chrono::microseconds(3 * kLogicalTickMicros));
    EXPECT_EQ(w.Pic->x(), -12);
}

} // namespace
} // namespace station::testing
