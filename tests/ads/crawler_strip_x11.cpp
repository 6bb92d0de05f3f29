// A crawler ad on the real output window over a playing clip: the header movie (made with our SWF writer) stays in
// place across the strip's top while the scrolling picture moves left under it.
#include "ads/frmAdSett.h"
#include "ads/frmAdView.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "movie/swf_fixtures.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/movie/movie_page.h"
#include "platform/movie/movie_real.h"
#include "platform/real/real_platform.h"
#include "support/wait.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

using namespace std::chrono_literals;

bool isRed(QRgb p) { return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }
bool isBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 90; }

// The leftmost red pixel of a row right of the left end panel; -1 when there is none.
int redAt(const QImage& shot, int y, int from)
{
    for (int x = from; x < shot.width(); ++x)
        if (isRed(shot.pixel(x, y))) return x;
    return -1;
}

double share(const QImage& shot, const QRect& r, bool (*test)(QRgb))
{
    int n = 0, hit = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 4, ++n)
            if (test(shot.pixel(x, y))) ++hit;
    return n ? double(hit) / n : 0;
}

class CrawlerStripX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        pf_ = createRealPlatform();
        pf_->setAppPath(dir_.path());
        Platform::install(pf_.get());
        resetCrawlerValues();
        outputhooks::hooks() = {};

        const QString clip = MediaClips::get().clip(20, 640, 360, 25);
        ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make a clip";
        const QString ad = dir_.filePath(QStringLiteral("Ads/Test"));
        ASSERT_TRUE(QDir().mkpath(ad));
        // A green stage as wide as the strip: the whole header row shows green once the movie plays.
        TestMovie header;
        header.size = QSize(1280, 40);
        header.boxRect = QRectF(0, 0, 1280, 40);
        header.box = QColor(0, 200, 0);
        header.save(ad + QStringLiteral("/header.swf"));
        // White band with one red block 300 pixels in; the left end is a blue picture.
        QImage band(1800, 40, QImage::Format_RGB32);
        band.fill(Qt::white);
        QPainter(&band).fillRect(300, 0, 80, 40, QColor(230, 0, 0));
        ASSERT_TRUE(band.save(ad + QStringLiteral("/scorl.jpg"), "JPG", 95));
        savePicture(ad + QStringLiteral("/left.jpg"), QSize(60, 60), QColor(0, 0, 230), "JPG");
        QFile info(ad + QStringLiteral("/adinfo.ini"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("[Info]\r\nActive=1\r\nHeader=header.swf\r\nLeft=left.jpg\r\nRight=right.\r\n"
                   "[Settings]\r\nSpeed=60\r\nHeaderHeight=600\r\nSideWidth=1200\r\nAdTop=0\r\n");
        info.close();

        frmPlayer& out = Forms::get<frmPlayer>();
        out.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));
        out.MainPlay(clip);
        OpenSettings();
        Forms::get<frmAdSett>();   // loads the ad of the rotation onto the strip
        ASSERT_EQ(CrawlScorlPath, ad + QStringLiteral("/scorl.jpg"));
        stripTop_ = out.PicAd->mapToGlobal(QPoint(0, 0));
        headerRow_ = QRect(stripTop_.x() + 200, stripTop_.y() + 5, out.width() - 400, 30);
    }
    void TearDown() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }
    static QImage shot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    QTemporaryDir dir_;
    std::unique_ptr<Platform> pf_;
    QPoint stripTop_;
    QRect headerRow_;
};

// The picture moves left between screenshots with the end picture in place. A pass is 1800 pixels at 4 pixels a
// tick (about 7 s), so the red block is still on the strip.
TEST_F(CrawlerStripX11, PictureScrollsBesideItsEndPictureOverAPlayingClip)
{
    const QRect leftEnd(stripTop_.x() + 5, stripTop_.y() + 5, 50, 70);
    QImage a;
    ASSERT_TRUE(QTest::qWaitFor([&] { a = shot(); return share(a, leftEnd, isBlue) > 0.8; }, 10000))
        << "the left end picture never appeared";
    const int pictureY = stripTop_.y() + 40 + 20;
    const int xa = redAt(a, pictureY, stripTop_.x() + 90);
    QTest::qWait(600);
    const QImage b = shot();
    const int xb = redAt(b, pictureY, stripTop_.x() + 90);
    ASSERT_GE(xa, 0) << "red block not found on the strip";
    ASSERT_GE(xb, 0);
    EXPECT_LT(xb, xa - 40) << "the picture did not move left";
    EXPECT_GT(share(b, leftEnd, isBlue), 0.8) << "the end picture left its place";
}

// The header movie plays inside the strip's own window, across the strip's top, and stays there.
TEST_F(CrawlerStripX11, HeaderMovieStaysAcrossTheStrip)
{
    frmPlayer& out = Forms::get<frmPlayer>();
    QImage first;
    const bool shown = QTest::qWaitFor([&] { first = shot(); return share(first, headerRow_, isGreen) > 0.8; }, 60000);
    ASSERT_TRUE(shown) << "the header movie never appeared across the strip (frames read: "
                       << out.Flash->totalFrames() << ")";
    QTest::qWait(600);
    EXPECT_GT(share(shot(), headerRow_, isGreen), 0.8) << "the header left its place";
}

// The header is the advertiser's movie wherever it plays: across the strip, in the ad's preview and in the crawler
// dialog, each in a page of advertisers' movies, never in the process of the station's own movies of the window. The
// dialogs, loaded hidden with the ad, make no page until they are opened.
TEST_F(CrawlerStripX11, HeaderPlaysAsAnAdvertisersMovieOnTheStripInThePreviewAndInTheDialog)
{
    frmPlayer& out = Forms::get<frmPlayer>();
    // The station's own movie beside the strip, in the output window.
    RealMovie brand(&out);
    brand.view()->setGeometry(0, 0, 120, 60);
    brand.setMovie(TestMovie().save(dir_.filePath(QStringLiteral("brand.swf"))));
    frmAdView& preview = Forms::get<frmAdView>();
    frmAdSett& dialog = Forms::get<frmAdSett>();
    if (dialog.FlashHeader->movie().isEmpty()) dialog.FlashHeader->setMovie(CrawlHeaderPath);   // as "Load Header"
    auto real = [](MovieControl* m) { return dynamic_cast<RealMovie*>(m); };
    const std::pair<const char*, RealMovie*> headers[] = {
        {"the strip's", real(out.Flash.get())},
        {"the preview's", real(preview.Flash.get())},
        {"the dialog's", real(dialog.FlashHeader.get())},
    };
    for (const auto& [name, m] : headers) {
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->movie(), CrawlHeaderPath) << name;
    }
    EXPECT_FALSE(headers[1].second->page()) << "the hidden preview made a page";
    EXPECT_FALSE(headers[2].second->page()) << "the hidden dialog made a page";
    auto pid = [](RealMovie* m) { return m->page() ? m->page()->webView()->page()->renderProcessPid() : 0; };
    auto plays = [&](RealMovie* m) {
        return waitFor([&] { return (m->reported() && pid(m) > 0) || !m->failure().isEmpty(); }, 60s);
    };
    // One window at a time on the screen, each over the one before: a movie in a window out of sight does not run.
    ASSERT_TRUE(plays(&brand)) << "the station's movie did not play";
    ASSERT_TRUE(plays(headers[0].second)) << "the strip's header did not play";
    preview.show();
    ASSERT_TRUE(plays(headers[1].second)) << "the preview's header did not play";
    preview.hide();
    dialog.show();
    ASSERT_TRUE(plays(headers[2].second)) << "the dialog's header did not play";
    EXPECT_EQ(brand.page()->group(), 0);
    for (const auto& [name, m] : headers) {
        EXPECT_TRUE(m->failure().isEmpty()) << name << " header: " << m->failure().toStdString();
        EXPECT_NE(m->page()->group(), 0) << name << " header plays in the station's page";
        EXPECT_NE(m->page(), brand.page()) << name;
        EXPECT_NE(pid(m), pid(&brand)) << name << " header shares the station's process";
    }
}

} // namespace
} // namespace station::testing
