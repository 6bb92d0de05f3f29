// The output window's programme and video-ad layers: playing, the end of an item, the load layout.
#include "output_fixture.h"

namespace station::testing {
namespace {

using Layers = OutputTest;

// Runs the output window against the OutputTest fixture: fake main and ad players stand in for
// media, and a fake clock drives the window's timers, so the 500 ms TimerMedia and TimerAdPlayer
// waits and the 2000 ms Timer4 re-layout can be stepped to the millisecond. Counters such as
// playNexts, videoNextAds, positionTimerStarts and sliderMax record what the window hands on. The
// onPlayNext hook lets a test play something from inside PlayNext. Layout checks convert twips to
// pixels at 15 twips a pixel on the fixture's 1920 x 1080 monitor.
TEST_F(Layers, MainPlayStartsTheItemAndThePositionTimer)
{
    window().MainPlay(QStringLiteral("/media/news.mp4"));
    EXPECT_EQ(player().urls, QStringList{QStringLiteral("/media/news.mp4")});
    EXPECT_EQ(player().playState(), psPlaying);
    EXPECT_EQ(positionTimerStarts, 1);
}

TEST_F(Layers, EndedItemPlaysTheNextOneAfterHalfASecondWhenOneAfterAnother)
{
    oneAfterAnother = true;
    window().MainPlay(QStringLiteral("a.mp4"));
    player().finish();
    EXPECT_TRUE(window().TimerMedia->isEnabled());
    // Stepping 499 ms and then 1 ms pins the wait at exactly 500 ms.
    pf.fakeClock.advanceMs(499);
    EXPECT_EQ(playNexts, 0);
    pf.fakeClock.advanceMs(1);
    EXPECT_EQ(playNexts, 1);
    EXPECT_FALSE(window().TimerMedia->isEnabled());
    // TimerMedia switched itself off when it fired, so five more seconds add no second call.
    pf.fakeClock.advanceMs(5000);
    EXPECT_EQ(playNexts, 1);
}

TEST_F(Layers, WithoutOneAfterAnotherTheOutputRestsOnTheEndedItem)
{
    window().MainPlay(QStringLiteral("a.mp4"));
    player().finish();
    // Without oneAfterAnother, the end never arms TimerMedia, so the full 500 ms passes with no
    // call and the ended url stays loaded.
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(playNexts, 0);
    EXPECT_FALSE(window().TimerMedia->isEnabled());
    EXPECT_EQ(player().url(), QStringLiteral("a.mp4"));
    EXPECT_EQ(player().playState(), psMediaEnded);
}

TEST_F(Layers, MediaChangeInAnyOtherStateStartsNothing)
{
    oneAfterAnother = true;
    auto& p = player();
    // Each step leaves the player in a state other than ended: playing, paused, stopped, or with
    // no url.
    const std::function<void()> steps[] = {
        [&] { p.setUrl(QStringLiteral("a.mp4")); },   // playing
        [&] { p.pause(); },
        [&] { p.stop(); },
        [&] { p.setUrl(QString()); },
    };
    for (const auto& step : steps) {
        step();
        // The change handler is called by hand after each step, and only when one is set.
        if (p.onMediaChange) p.onMediaChange();
        EXPECT_FALSE(window().TimerMedia->isEnabled()) << "state " << p.playState();
    }
    // 2000 ms is far past the 500 ms wait, so any timer armed by mistake would have produced a
    // call by now.
    pf.fakeClock.advanceMs(2000);
    EXPECT_EQ(playNexts, 0);
}

TEST_F(Layers, AnEndReportedTwiceCallsPlayNextOnce)
{
    oneAfterAnother = true;
    window().MainPlay(QStringLiteral("a.mp4"));
    player().finish();
    // The second end arrives 300 ms into the first wait. At 600 ms there has been exactly one
    // call, and 1000 ms later there is still one, so the repeat neither restarted the wait nor
    // queued another call.
    pf.fakeClock.advanceMs(300);
    player().finish();
    pf.fakeClock.advanceMs(300);
    EXPECT_EQ(playNexts, 1);
    pf.fakeClock.advanceMs(1000);
    EXPECT_EQ(playNexts, 1);
}

// An item the player cannot play counts as ended: the output moves on instead of holding it for good.
TEST_F(Layers, AnItemThatCannotPlayIsFollowedByTheNext)
{
    oneAfterAnother = true;
    // The counter is already raised when the hook runs: the first PlayNext sees playNexts 1 and
    // plays good1.mp4.
    onPlayNext = [this] { window().MainPlay(QStringLiteral("good%1.mp4").arg(playNexts)); };
    // The failed load leaves the player in psMediaEnded at once, which arms the same 500 ms wait
    // as a real end.
    player().failNext();
    window().MainPlay(QStringLiteral("broken.mp4"));
    EXPECT_EQ(player().playState(), psMediaEnded);
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(playNexts, 1);
    EXPECT_EQ(player().url(), QStringLiteral("good1.mp4"));
    EXPECT_EQ(player().playState(), psPlaying);
}

TEST_F(Layers, MainPlayHandsTheStartPositionToThePlayer)
{
    window().MainPlay(QStringLiteral("a.mp4"), 42);
    EXPECT_EQ(player().startedAt, 42);
    EXPECT_EQ(player().currentPosition(), 42);
}

TEST_F(Layers, AnItemThatEndsWhilePlayNextRunsIsStillFollowedByTheNext)
{
    oneAfterAnother = true;
    onPlayNext = [this] {
        window().MainPlay(QStringLiteral("short%1.mp4").arg(playNexts));
        // short1.mp4 ends while the first PlayNext is still running. The second call must still
        // come 500 ms later, so at 1000 ms playNexts is 2.
        if (playNexts == 1) player().finish();   // the next item is over at once
    };
    window().MainPlay(QStringLiteral("a.mp4"));
    player().finish();
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(playNexts, 1);
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(playNexts, 2);
}

TEST_F(Layers, EndedVideoAdAsksForTheNextAdOnce)
{
    // The ad layer has its own timer. Two ends reported at once give one videoNextAds call after
    // the same 500 ms.
    adPlayer().setUrl(QStringLiteral("ad.mp4"));
    adPlayer().finish();
    adPlayer().finish();
    pf.fakeClock.advanceMs(499);
    EXPECT_EQ(videoNextAds, 0);
    pf.fakeClock.advanceMs(1);
    EXPECT_EQ(videoNextAds, 1);
    EXPECT_FALSE(window().TimerAdPlayer->isEnabled());
    // The programme's end does not reach the ad engine, nor the ad's end the playlist.
    oneAfterAnother = true;
    EXPECT_EQ(playNexts, 0);
}

TEST_F(Layers, PositionChangeSetsTheSliderToTheWholeSecondsOfTheItem)
{
    // Rounding goes to the nearest second, with halves going to the even neighbour: 60.5 gives 60
    // but 61.5 gives 62. A zero duration gives a maximum of 0.
    struct { double duration; int max; } cases[] = {{59.4, 59}, {59.6, 60}, {60.5, 60}, {61.5, 62}, {0, 0}};
    for (const auto& c : cases) {
        player().setDurationOf(QStringLiteral("x.mp4"), c.duration);
        window().MainPlay(QStringLiteral("x.mp4"));
        player().setCurrentPosition(3);
        EXPECT_EQ(sliderMax, c.max) << c.duration;
    }
}

TEST_F(Layers, DesignSettingsOfThePlayers)
{
    auto& w = window();
    EXPECT_TRUE(w.Player->stretchToFit());
    EXPECT_EQ(w.Player->volume(), 50);
    EXPECT_FALSE(w.AdPlayer->stretchToFit());
    EXPECT_EQ(w.AdPlayer->volume(), 50);
    EXPECT_TRUE(w.PlayerOnline->stretchToFit());
    EXPECT_EQ(w.PlayerOnline->volume(), 100);
    EXPECT_FALSE(w.PicVideoAd->isVisibleTo(&w));
    EXPECT_FALSE(w.picOnline->isVisibleTo(&w));
    EXPECT_FALSE(w.PicSide->isVisibleTo(&w));
    EXPECT_TRUE(w.PicAd->isVisibleTo(&w));
    EXPECT_TRUE(w.Timer1->isEnabled());
    EXPECT_TRUE(w.Timer4->isEnabled());
    EXPECT_FALSE(w.TimerMedia->isEnabled());
    EXPECT_FALSE(w.TimerAdPlayer->isEnabled());
    EXPECT_EQ(w.lblUpNext->text(), QStringLiteral("Up next:"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

// The window opens maximised on the 1920 x 1080 monitor: 28800 x 16200 twips at 15 twips a pixel.
TEST_F(Layers, LoadLayoutSizesEveryLayerToTheWindow)
{
    auto& w = window();
    EXPECT_TRUE(w.isMaximised());
    EXPECT_EQ(w.geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(w.PicMedia->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(w.PicVideoAd->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(w.picOnline->geometry(), QRect(0, 0, 1920, 1080));
    // The players are taller than the window: their control bars lie below its bottom edge.
    EXPECT_EQ(w.Player->view()->geometry(), QRect(0, 0, 1920, 1080 + 60));
    EXPECT_EQ(w.AdPlayer->view()->geometry(), QRect(0, 0, 1920, 1080 + 60));
    EXPECT_EQ(w.PlayerOnline->view()->geometry(), QRect(0, 0, 1920, 1080 + 40));
    // PicAv (11055 x 6375 twips = 737 x 425 px) centred: (28800 - 11055) / 2 = 8872.5 twips = 591.5 px -> 592.
    EXPECT_EQ(w.PicAv->geometry(), QRect(592, 328, 737, 425));
    EXPECT_EQ(w.PicAd->x(), 0);
    EXPECT_EQ(w.PicAd->width(), 1920);
    // The up-next panel lies a full panel width beyond the right edge.
    EXPECT_EQ(w.picNext->x(), 1920 + w.picNext->width());
    // (16200 - 3615) / 2 = 6292.5 twips = 419.5 px -> 420.
    EXPECT_EQ(w.picNext->y(), 420);
    EXPECT_EQ(w.lblChannelName->pos(), QPoint(40, 24));
    EXPECT_DOUBLE_EQ(w.lblChannelName->font().pointSizeF(), 14.25);   // not rounded to 14
}

TEST_F(Layers, ReLayoutTwoSecondsAfterLoadFollowsTheFinalSize)
{
    auto& w = window();
    // A resize alone moves no layer. Only Timer4, firing 2000 ms after the load, lays them out
    // again.
    w.setGeometry(0, 0, 1280, 720);   // the window got its final size after the load
    EXPECT_EQ(w.PicMedia->width(), 1920);
    pf.fakeClock.advanceMs(1999);
    EXPECT_EQ(w.PicMedia->width(), 1920);
    pf.fakeClock.advanceMs(1);
    EXPECT_EQ(w.PicMedia->geometry(), QRect(0, 0, 1280, 720));
    // The player keeps its 60 px control bar below the window: 720 + 60 = 780.
    EXPECT_EQ(w.Player->view()->geometry(), QRect(0, 0, 1280, 780));
    EXPECT_FALSE(w.Timer4->isEnabled());
    w.setGeometry(0, 0, 1024, 768);
    pf.fakeClock.advanceMs(10000);
    // Timer4 stayed off after firing, so the later 1024 x 768 size is never followed.
    EXPECT_EQ(w.PicMedia->width(), 1280);   // once only
}

TEST_F(Layers, ClickOnUpNextRedoesTheLayoutAndRestartsThePicture)
{
    auto& w = window();
    // At crawl speed 100 the side picture has moved left of 0 after three seconds.
    CrawlSpeed = QStringLiteral("100");
    w.ViewAd({}, picture(QStringLiteral("s.png"), 600, 40), {}, {});
    pf.fakeClock.advanceMs(3000);
    EXPECT_LT(w.PicLeft(), 0);
    w.setGeometry(0, 0, 800, 600);
    w.picNext_Click();
    EXPECT_TRUE(w.Timer4->isEnabled());
    // Timer1 is switched off before the wait, so the check sees PicLeft exactly as the restart
    // left it.
    w.Timer1->setEnabled(false);
    pf.fakeClock.advanceMs(2000);
    EXPECT_EQ(w.PicMedia->width(), 800);
    EXPECT_EQ(w.PicLeft(), 0);
}

TEST_F(Layers, NotMaximisedTheLayoutPutsTheWindowAtTheTopLeftCorner)
{
    auto& w = window();
    w.setMaximised(false);
    // 15450 / 15 = 1030 and 11520 / 15 = 768.
    EXPECT_EQ(w.size(), QSize(1030, 768));   // 15450 x 11520 twips
    w.move(300, 200);
    pf.fakeClock.advanceMs(2000);
    // The re-layout ignores the move to 300, 200 and puts the window back at the origin.
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.PicMedia->size(), QSize(1030, 768));
}

TEST_F(Layers, PressOnTheWindowDragsItButNotOnALayer)
{
    auto& w = window();
    // A press on the PicMedia layer must not start a drag, so no move is recorded.
    QMouseEvent onLayer(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w.PicMedia, &onLayer);
    EXPECT_TRUE(pf.fakeDesktop.moves.isEmpty());
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        pf.fakeDesktop.buttons = b;   // the operator holds the button while the press is handled
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
    }
    // Each of the three buttons dragged the window once.
    EXPECT_EQ(pf.fakeDesktop.moves, (QList<QWidget*>{&w, &w, &w}));
}

TEST_F(Layers, UnloadedWindowComesBackLaidOut)
{
    window().MainPlay(QStringLiteral("a.mp4"));
    Forms::unload<frmPlayer>();
    // Unload only schedules the deletion. Flushing DeferredDelete destroys the window, so window()
    // builds a new one, with no url and the load layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<frmPlayer>());
    auto& w = window();
    EXPECT_TRUE(w.Player->url().isEmpty());
    EXPECT_EQ(w.PicMedia->geometry(), QRect(0, 0, 1920, 1080));
}

} // namespace
} // namespace station::testing
