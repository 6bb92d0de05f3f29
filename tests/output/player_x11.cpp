// The output window on the real player and a real X display: clips made with ffmpeg at test time.
#include "core/output/crawler_values.h"
#include "platform/real/real_platform.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "media_clips.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xge.h>
#include <atomic>
#include <thread>

namespace station::testing {
namespace {

class RealOutput : public ::testing::Test {
protected:
    RealOutput()
    {
        platform_ = createRealPlatform();
        platform_->setAppPath(dir_.path());
        Platform::install(platform_.get());
        resetCrawlerValues();
        auto& h = outputhooks::hooks();
        h = {};
        h.oneAfterAnother = [this] { return oneAfterAnother; };
        h.playNext = [this] { ++playNexts; };
    }
    ~RealOutput() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        resetCrawlerValues();
        Platform::install(nullptr);
    }

    frmPlayer& shownWindow()
    {
        auto& w = Forms::get<frmPlayer>();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
        return w;
    }
    MpvPlayer& player(frmPlayer& w) { return *static_cast<MpvPlayer*>(w.Player.get()); }
    static bool waitFor(const std::function<bool()>& f, int ms = 10000) { return QTest::qWaitFor(f, ms); }
    static QImage screenshot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    static bool noDialogShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w)) return false;
        return true;
    }
    // Share of the pixels in r that differ between a and b.
    static double changed(const QImage& a, const QImage& b, const QRect& r)
    {
        int n = 0, diff = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2, ++n) {
                const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
                if (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue()) > 40)
                    ++diff;
            }
        return n ? double(diff) / n : 0;
    }
    static double bright(const QImage& a, const QRect& r)
    {
        int n = 0, lit = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2, ++n)
                if (qGray(a.pixel(x, y)) > 40) ++lit;
        return n ? double(lit) / n : 0;
    }

    // The side panel shows only once its movie has drawn: a green picture of the panel's size for its movie.
    void greenSideAd(frmPlayer& w)
    {
        QImage green(w.PicSide->size(), QImage::Format_RGB32);
        green.fill(QColor(0, 255, 0));
        const QString path = dir_.filePath(QStringLiteral("side.png"));
        green.save(path);
        w.FlashSideAd->setMovie(path);
    }

    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_;
    bool oneAfterAnother = false;
    int playNexts = 0;
};

TEST_F(RealOutput, ProgrammePlaysFullScreenWithTheStripScrolling)
{
    const QString clip = MediaClips::get().clip(5);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make a clip";
    auto& w = shownWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.geometry(), screen);
    w.Timer4->setEnabled(false);   // its re-layout would put the picture back at the left edge mid-test

    // A striped picture 1600 px wide under a 40 px header, on the bottom edge. The stripes are of uneven
    // widths, so that no shift of the strip shows the same picture again.
    QImage stripes(1600, 40, QImage::Format_RGB32);
    QPainter p(&stripes);
    for (int x = 0, i = 0; x < 1600; ++i) {
        const int width = 25 + (i * 53) % 66;
        p.fillRect(x, 0, width, 40, i % 2 ? QColor(255, 255, 0) : QColor(255, 0, 0));
        x += width;
    }
    p.end();
    const QString scroll = dir_.filePath(QStringLiteral("scorl.png"));
    ASSERT_TRUE(stripes.save(scroll));
    CrawlHeaderHeight = QStringLiteral("600");
    CrawlSpeed = QStringLiteral("100");
    w.ViewAd({}, scroll, {}, {});
    EXPECT_EQ(w.PicAd->geometry(), QRect(0, screen.height() - 80, screen.width(), 80));

    w.MainPlay(clip);
    auto& pl = player(w);
    ASSERT_TRUE(pl.drawsVideo());
    ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); }));
    EXPECT_EQ(pl.playState(), psPlaying);
    EXPECT_EQ(pl.status(), QStringLiteral("Playing"));
    const QImage a = screenshot();
    const int picA = w.Pic->x();
    const double posA = pl.currentPosition();
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > posA + 0.6; }));
    const QImage b = screenshot();
    // Kept for a look: the build folder when the test script runs it, else the temporary folder.
    const QString shots = qEnvironmentVariable("STATION_BUILD_DIR", QDir::tempPath());
    b.save(QDir(shots).filePath(QStringLiteral("station-output-playing.png")));

    // The picture fills the height of the screen above the strip and changes as it plays.
    const QRect video(screen.width() / 2 - 200, 40, 400, screen.height() - 200);
    EXPECT_GT(bright(b, video), 0.3);
    EXPECT_GT(changed(a, b, video), 0.01);
    // The strip has moved left and shows the stripes.
    EXPECT_LT(w.Pic->x(), picA - 20);
    const QRect strip(0, screen.height() - 40, screen.width(), 40);
    EXPECT_GT(changed(a, b, strip), 0.2);
    int red = 0;
    for (int x = 0; x < screen.width(); x += 4) {
        const QColor c = b.pixelColor(x, screen.height() - 20);
        if (c.red() > 200 && c.blue() < 60) ++red;
    }
    EXPECT_GT(red, screen.width() / 4 / 2);
}

TEST_F(RealOutput, EndIsReportedOnceAndTheLastFrameStays)
{
    const QString clip = MediaClips::get().clip(1);
    ASSERT_FALSE(clip.isEmpty());
    oneAfterAnother = true;
    auto& w = shownWindow();
    auto& pl = player(w);
    int ends = 0;
    pl.onMediaChange = [&] {
        if (pl.playState() == psMediaEnded) ++ends;
        w.Player_MediaChange();
    };
    w.MainPlay(clip);
    ASSERT_TRUE(waitFor([&] { return playNexts == 1; }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(pl.status(), QStringLiteral("Finished"));
    waitFor([&] { return playNexts > 1 || ends > 1; }, 1200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(playNexts, 1);
    EXPECT_FALSE(w.TimerMedia->isEnabled());
    // The ended item's last frame is still on the output.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GT(bright(screenshot(), QRect(screen.width() / 2 - 200, 40, 400, screen.height() - 200)), 0.3);
    // Played again from its start, it ends again.
    pl.play();
    ASSERT_TRUE(waitFor([&] { return ends == 2; }));
}

TEST_F(RealOutput, NoBlackBetweenProgrammes)
{
    const QString first = MediaClips::get().clip(1);
    const QString second = MediaClips::get().clip(2);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    auto& w = shownWindow();
    auto& pl = player(w);
    oneAfterAnother = true;
    bool secondShown = false;
    outputhooks::hooks().playNext = [&] {
        ++playNexts;
        pl.onFirstFrame = [&] { secondShown = true; };
        w.MainPlay(second);
    };
    w.MainPlay(first);
    ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); }));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect video(screen.width() / 2 - 200, 40, 400, screen.height() - 200);
    int shots = 0, dark = 0;
    // From the first frame of the first item until the second item shows its own, every look finds a picture.
    waitFor([&] {
        ++shots;
        if (bright(screenshot(), video) < 0.3) ++dark;
        return secondShown;
    }, 10000);
    EXPECT_TRUE(secondShown);
    EXPECT_EQ(playNexts, 1);
    EXPECT_GT(shots, 5);
    EXPECT_EQ(dark, 0);
}

TEST_F(RealOutput, PauseSeekAndResumeLandWhereAsked)
{
    const QString clip = MediaClips::get().clip(6);
    ASSERT_FALSE(clip.isEmpty());
    auto& w = shownWindow();
    auto& pl = player(w);
    std::vector<std::pair<double, double>> seeks;
    pl.onPositionChange = [&](double from, double to) { seeks.emplace_back(from, to); };
    w.MainPlay(clip);
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > 0.8; }));
    EXPECT_NEAR(pl.duration(), 6.0, 0.1);

    pl.pause();
    EXPECT_EQ(pl.playState(), psPaused);
    ASSERT_TRUE(waitFor([&] { return pl.status() == QLatin1String("Paused"); }));
    waitFor([] { return false; }, 150);   // let the pause settle
    const double paused = pl.currentPosition();
    waitFor([] { return false; }, 500);
    EXPECT_NEAR(pl.currentPosition(), paused, 0.02);

    pl.setCurrentPosition(3.0);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_NEAR(seeks[0].first, paused, 0.02);
    EXPECT_EQ(seeks[0].second, 3.0);
    waitFor([] { return false; }, 600);   // the seek lands while paused
    EXPECT_NEAR(pl.currentPosition(), 3.0, 0.05);
    EXPECT_EQ(pl.playState(), psPaused);

    pl.play();
    EXPECT_EQ(pl.playState(), psPlaying);
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > 3.0; }));
    EXPECT_LT(pl.currentPosition(), 3.6);   // resumed from 3.0, not from the pause point
}

// An item that cannot play ends like any other, without a dialog: the output moves on to the next.
// A programme without a sound track plays to its end like any other.
TEST_F(RealOutput, AProgrammeWithoutSoundPlaysToItsEnd)
{
    const QString clip = MediaClips::get().videoOnly(1);
    ASSERT_FALSE(clip.isEmpty());
    auto& w = shownWindow();
    auto& pl = player(w);
    w.MainPlay(clip);
    ASSERT_TRUE(waitFor([&] { return pl.playState() == psMediaEnded; })) << pl.status().toStdString();
    EXPECT_EQ(pl.status(), QStringLiteral("Finished"));
}

TEST_F(RealOutput, BrokenFilesGiveNoDialogAndNoHang)
{
    auto& c = MediaClips::get();
    const QString good = c.clip(3);
    ASSERT_FALSE(good.isEmpty());
    auto& w = shownWindow();
    auto& pl = player(w);
    oneAfterAnother = true;
    for (const QString& bad : {c.missing(), c.empty(), c.text()}) {
        const int nexts = playNexts;
        w.MainPlay(bad);
        ASSERT_TRUE(waitFor([&] { return playNexts == nexts + 1; })) << bad.toStdString();
        EXPECT_EQ(pl.playState(), psMediaEnded);
        EXPECT_TRUE(pl.status().startsWith(QStringLiteral("Cannot play"))) << pl.status().toStdString();
        EXPECT_TRUE(noDialogShown());
    }
    // A truncated file either fails or plays what it has; either way it ends and the output goes on.
    const int nexts = playNexts;
    w.MainPlay(c.truncated());
    ASSERT_TRUE(waitFor([&] { return playNexts == nexts + 1; }));
    EXPECT_EQ(pl.playState(), psMediaEnded);
    EXPECT_TRUE(noDialogShown());
    // The player still plays a good file afterwards.
    w.MainPlay(good);
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > 0.3; }));
    EXPECT_EQ(pl.playState(), psPlaying);
}

TEST_F(RealOutput, LayersShownLaterStayInTheirOrderOverThePicture)
{
    const QString clip = MediaClips::get().clip(5);
    ASSERT_FALSE(clip.isEmpty());
    auto& w = shownWindow();
    auto& pl = player(w);
    w.MainPlay(clip);
    ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); }));
    auto paint = [](QWidget* layer, const QColor& c) {
        QPalette p = layer->palette();
        p.setColor(QPalette::Window, c);
        layer->setPalette(p);
    };
    paint(w.PicVideoAd, QColor(0, 0, 255));
    // The video-ad layer first, then the side panel behind it; the panel must not come up in front of the ad layer.
    w.PicVideoAd->show();
    w.AdPlayer->view()->hide();
    w.SideAd();
    greenSideAd(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(waitFor([&] {
        const QColor c = screenshot().pixelColor(w.PicSide->width() / 2, screen.height() / 3);
        return c.blue() > 200 && c.green() < 60;
    }, 3000));
    w.PicVideoAd->hide();
    ASSERT_TRUE(waitFor([&] {
        const QColor c = screenshot().pixelColor(w.PicSide->width() / 2, screen.height() / 3);
        return c.green() > 200 && c.blue() < 60;
    }, 3000));
    // The programme picture stays behind the side panel and the strip.
    const QColor video = screenshot().pixelColor(screen.width() / 2, screen.height() / 3);
    EXPECT_FALSE(video.green() > 200 && video.blue() < 60 && video.red() < 60);
}

TEST_F(RealOutput, ItemStartedBeforeTheWindowShowsGetsItsPicture)
{
    const QString clip = MediaClips::get().clip(5);
    ASSERT_FALSE(clip.isEmpty());
    auto& w = Forms::get<frmPlayer>();
    auto& pl = player(w);
    w.MainPlay(clip);
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > 0.3; }));
    w.show();
    ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); }, 5000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    waitFor([] { return false; }, 200);
    EXPECT_GT(bright(screenshot(), QRect(screen.width() / 2 - 200, 40, 400, screen.height() - 200)), 0.3);
}

// A red 16:9 picture made by mpv itself: no file needed.
QString redPicture(int width, int height)
{
    return QStringLiteral("av://lavfi:color=c=red:size=%1x%2:rate=25:duration=20").arg(width).arg(height);
}

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isGreen(const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool isBlack(const QColor& c) { return qGray(c.rgb()) < 30; }

// mpv draws into the picture's own window: stretched, the picture reaches every edge of the screen; unstretched, a
// small picture keeps its size in the middle. A layer shown over it stays in front of it.
TEST_F(RealOutput, PictureFillsItsWindowUnderTheLayers)
{
    auto& w = shownWindow();
    auto& pl = player(w);
    ASSERT_TRUE(pl.drawsVideo());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centre = screen.center();
    // The strip's layer lies over the bottom edge.
    const int bottom = (w.PicAd->isVisible() ? w.PicAd->y() : screen.height()) - 4;
    const QPoint corners[] = {{3, 3}, {screen.width() - 4, 3}, {3, bottom}, {screen.width() - 4, bottom}};
    struct {
        bool stretch;
        bool cornersRed;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& k : cases) {
        pl.setStretchToFit(k.stretch);
        w.MainPlay(redPicture(k.stretch ? 320 : 160, k.stretch ? 180 : 90));
        ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); })) << k.stretch;
        // The picture in the middle, then the corners red (stretched) or black around it (its own size).
        ASSERT_TRUE(waitFor([&] {
            const QImage shot = screenshot();
            if (!isRed(shot.pixelColor(centre))) return false;
            for (const QPoint& p : corners)
                if (k.cornersRed ? !isRed(shot.pixelColor(p)) : !isBlack(shot.pixelColor(p))) return false;
            return true;
        }, 3000)) << "stretch " << k.stretch;
        if (!k.stretch) {
            const QImage shot = screenshot();
            EXPECT_TRUE(isRed(shot.pixelColor(centre + QPoint(75, 40))));
            EXPECT_TRUE(isBlack(shot.pixelColor(centre + QPoint(85, 50))));
        }
    }

    // The side panel over the playing picture: in front inside its rectangle, the picture around it.
    pl.setStretchToFit(true);
    w.MainPlay(redPicture(320, 180));
    ASSERT_TRUE(waitFor([&] { return pl.firstFrameShown(); }));
    w.SideAd();
    greenSideAd(w);
    const QRect side = w.PicSide->geometry();
    ASSERT_FALSE(side.isEmpty());
    const QPoint beside(side.right() + 20 < screen.width() ? side.right() + 20 : side.left() - 20, side.center().y());
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = screenshot();
        return isGreen(shot.pixelColor(side.center())) && isRed(shot.pixelColor(beside));
    }, 3000)) << side.x() << "," << side.y() << " " << side.width() << "x" << side.height();
    // Frames keep coming; the panel stays in front of every one.
    const double pos = pl.currentPosition();
    ASSERT_TRUE(waitFor([&] { return pl.currentPosition() > pos + 0.5; }));
    EXPECT_TRUE(isGreen(screenshot().pixelColor(side.center())));
}

// mpv's video output, when it closes, puts Xlib's default error handler in place, which ends the program at the
// next X error. The player keeps the program's own handler.
TEST_F(RealOutput, AnXErrorAfterTheOutputClosedDoesNotEndTheProgram)
{
    auto& w = shownWindow();
    w.MainPlay(redPicture(320, 180));
    ASSERT_TRUE(waitFor([&] { return player(w).firstFrameShown(); }));
    Forms::unload<frmPlayer>();   // the players and their outputs close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded<frmPlayer>());
    // Setting the default hands back the handler in place, and setting that again hands back the default.
    const XErrorHandler now = XSetErrorHandler(nullptr);
    const XErrorHandler xlibDefault = XSetErrorHandler(now);
    EXPECT_NE(now, xlibDefault);
    // An error on a connection of our own: with the default handler the test program would end here.
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XMapWindow(dpy, 0x1fffff);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

// mpv's video outputs open X connections of their own, each on its own thread, use the shared-memory and other
// extensions on them and close them again as items start and stop. Several players do that at once (at start-up: the
// programme's output opening while the warm-up player's closes). Before, the heap was damaged within a few hundred
// such opens and closes and the program aborted or crashed; once a player exists, they leave it whole.
TEST_F(RealOutput, VideoOutputsOpeningAndClosingTogetherLeaveTheHeapWhole)
{
    QWidget host;
    const auto first = platform().createMediaPlayer(&host);
    std::atomic<int> opened{0};
    std::vector<std::thread> outputs;
    for (int t = 0; t < 4; ++t)
        outputs.emplace_back([&opened] {
            for (int i = 0; i < 300; ++i) {
                Display* d = XOpenDisplay(nullptr);
                if (!d) continue;
                ++opened;
                int event = 0, error = 0;
                XShmQueryExtension(d);
                XGEQueryExtension(d, &event, &error);
                XCloseDisplay(d);
            }
        });
    for (std::thread& t : outputs) t.join();
    // Reaching this line is the test; the connections must also really have been made.
    EXPECT_GT(opened.load(), 600);
}

} // namespace
} // namespace station::testing
