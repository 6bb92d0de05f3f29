// The overlay windows: what they load, the half-second restore of the left edge, the drag that stores it, their
// size, their move to another monitor, their transparency and their staying off the screen while their movie
// shows nothing.
#include "core/shared/screen.h"
#include "overlay_fixture.h"
#include "overlays/mdlFlash.h"
#include "overlays/overlay_window.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

using namespace station;
using namespace station::testing;

namespace {

// movieOf casts a window's Flash control to FakeMovie to reach the fake's recorded movies and
// failure hooks; mouseOverLabel sends a mouse move to the window's label.
class OverlayWindows : public OverlayTest {
protected:
    FakeMovie& movieOf(OverlayWindow& w) { return static_cast<FakeMovie&>(*w.Flash); }
    void mouseOverLabel(OverlayWindow& w)
    {
        // The buttons come from fp.fakeDesktop.buttons, so a test that sets LeftButton there turns
        // this move into a drag.
        QMouseEvent ev(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, fp.fakeDesktop.buttons,
                       Qt::NoModifier);
        QApplication::sendEvent(w.lbl, &ev);
    }
};

TEST_F(OverlayWindows, LoadGivesTheStoredMovieAndMakesTheWindowTransparent)
{
    const QString clock = movie("Media/Clock/Digital/clock.swf", 12);
    settings(QStringLiteral("[Clock]\nPath=%1\n").arg(clock).toUtf8());
    // The movie is written at 12 frames a second and the fake platform reports 12 as its rate,
    // which is the rate the key-follow entry is expected to carry.
    fp.movieRate = 12;
    auto& w = Forms::get<frmClockShow>();
    EXPECT_EQ(w.Flash->movie(), clock);
    EXPECT_EQ(w.Flash->windowMode(), MovieControl::WindowMode::Transparent);
    EXPECT_EQ(w.Flash->view()->geometry(), w.rect());
    // At 15 twips a pixel, 5370 / 15 = 358 and 3225 / 15 = 215.
    EXPECT_EQ(w.size(), QSize(358, 215));   // 5370 x 3225 twips
    EXPECT_TRUE(w.isTransparent());
    const auto follow = fp.fakeDesktop.keyFollows.value(&w);
    EXPECT_TRUE(follow.on);
    // The key colour (204, 204, 255) is the one the desktop is told to cut from the window.
    EXPECT_EQ(follow.key, QColor(204, 204, 255));
    EXPECT_EQ(follow.fps, 12);   // the shape follows the movie at its own rate
    EXPECT_TRUE(fp.fakeDesktop.onTop.value(&w));
    EXPECT_FALSE(w.isVisible());   // a reference loads without showing
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
}

TEST_F(OverlayWindows, FirstStartWithoutAPathSaysSoOnceAndStandsAtLeftZero)
{
    auto& w = Forms::get<FrmLogoShow>();
    // The window is moved away so that the half-second restore visibly brings it back; with no
    // Left stored, it returns to x 0.
    w.move(300, 40);
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    ASSERT_EQ(fp.fakeDialogs.noticed.size(), 1u);
    EXPECT_EQ(fp.fakeDialogs.noticed[0].text, "File could not be opened.");
    EXPECT_EQ(fp.fakeDialogs.noticed[0].title, "Error Opening File");
    EXPECT_EQ(w.Flash->movie(), "");
    EXPECT_TRUE(w.isTransparent());
    fp.fakeClock.advanceMs(500);
    EXPECT_EQ(w.pos().x(), 0);
    // Timer1 has turned itself off after its one run.
    EXPECT_FALSE(w.Timer1->isEnabled());
}

TEST_F(OverlayWindows, FlashAdWindowLoadsNoMovie)
{
    auto& w = Forms::get<frmFlashAdShow>();
    EXPECT_EQ(w.Flash->movie(), "");
    // Its ads never share a player process with the station's own movies.
    EXPECT_EQ(w.Flash->trust(), MovieControl::Trust::Advertiser);
    EXPECT_EQ(Forms::get<FrmLogoShow>().Flash->trust(), MovieControl::Trust::Station);
    EXPECT_TRUE(movieOf(w).movies.isEmpty());
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_FALSE(w.isTransparent());
    EXPECT_EQ(w.size(), QSize(324, 230));
}

TEST_F(OverlayWindows, StoredLeftComesBackHalfASecondAfterLoad)
{
    // Left is stored in twips and comes back in pixels at 15 twips each: 3000 gives 200, -150
    // gives -10, "1500.5x" gives 100, and "abc" or an empty value gives 0.
    struct { const char* stored; int pixels; } cases[] = {
        {"3000", 200}, {"abc", 0}, {"", 0}, {"1500.5x", 100}, {"-150", -10},
    };
    for (const auto& c : cases) {
        settings(QStringLiteral("[Stiker]\nLeft=%1\n").arg(QString::fromLatin1(c.stored)).toUtf8());
        auto& w = Forms::get<frmStikerShow>();
        w.move(500, 30);
        // At 499 ms the window has not moved yet; one more millisecond reaches the 500 ms restore.
        fp.fakeClock.advanceMs(499);
        EXPECT_EQ(w.pos().x(), 500) << c.stored;
        fp.fakeClock.advanceMs(1);
        EXPECT_EQ(w.pos().x(), c.pixels) << c.stored;
        // Only the left edge is restored; the top stays where the window was moved.
        EXPECT_EQ(w.pos().y(), 30) << c.stored;
        fp.fakeClock.advanceMs(5000);
        EXPECT_EQ(w.pos().x(), c.pixels) << "once only: " << c.stored;
        // Unloading all forms makes the next case's Forms::get build a new window that reads that
        // case's settings.
        Forms::unloadAll();
    }
}

TEST_F(OverlayWindows, MouseOverTheLabelWithoutAMoveWritesNothing)
{
    settings("[Logo]\nLeft=1500\n");
    auto& w = Forms::get<FrmLogoShow>();
    fp.fakeClock.advanceMs(500);
    const QByteArray before = fp.readFile("Settings.ini").toUtf8();
    // A mouse move with no button held is not a drag, so five of them leave Settings.ini byte for
    // byte the same.
    for (int i = 0; i < 5; ++i) mouseOverLabel(w);
    EXPECT_EQ(fp.readFile("Settings.ini").toUtf8(), before);
}

TEST_F(OverlayWindows, DragStoresTheLeftEdgeAndTheNextLoadRestoresIt)
{
    {
        auto& w = Forms::get<FrmLogoShow>();
        fp.fakeClock.advanceMs(500);
        // With the left button held, the label's mouse move is taken as a drag; fakeDesktop.moves
        // records each window handed to the desktop to move.
        fp.fakeDesktop.buttons = Qt::LeftButton;
        w.move(300, 20);   // where the operator's drag left it
        mouseOverLabel(w);
        EXPECT_EQ(fp.fakeDesktop.moves, QList<QWidget*>{&w});
        // 300 pixels at 15 twips a pixel is stored as 4500.
        EXPECT_EQ(stored("Logo", "Left"), "4500");
        fp.fakeDesktop.buttons = Qt::NoButton;
    }
    Forms::unload<FrmLogoShow>();
    // Running the deferred deletes lets the unloaded form go, so the next Forms::get builds a
    // fresh window that reads 4500 back.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& again = Forms::get<FrmLogoShow>();
    again.move(0, 20);
    fp.fakeClock.advanceMs(500);
    EXPECT_EQ(again.pos().x(), 300);
}

TEST_F(OverlayWindows, SetSizeSizesWindowMovieAndLabel)
{
    auto& w = Forms::get<frmClockShow>();
    qint16 h = 2000, wd = 3000;
    // Height comes first: 2000 twips / 15 = 133 pixels after dropping the fraction, and 3000 / 15
    // = 200 wide.
    w.SetSize(h, wd);
    EXPECT_EQ(w.size(), QSize(200, 133));
    EXPECT_EQ(w.Flash->view()->size(), QSize(200, 133));
    EXPECT_EQ(w.lbl->geometry(), w.rect());
}

TEST_F(OverlayWindows, MoveToKeepsTheOffsetOnTheOtherMonitor)
{
    // Monitor 1 starts at x 0, so the window's offset of 100 from its left edge becomes 1920 + 100
    // = 2020 on monitor 2, and moving back returns it to 100.
    fp.fakeMonitors.addMonitor(QRect(1920, 0, 1280, 1024));
    auto& w = Forms::get<FrmLogoShow>();
    w.move(100, 50);
    w.MoveTo(1);   // already there
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    // An index with no monitor leaves the window where it is.
    w.MoveTo(7);   // no such monitor
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    w.MoveTo(2);
    EXPECT_EQ(w.pos(), QPoint(2020, 50));
    w.MoveTo(1);
    EXPECT_EQ(w.pos(), QPoint(100, 50));
}

TEST_F(OverlayWindows, TransparencyPaintsTheKeyOrTheButtonFaceOrNothing)
{
    auto& w = Forms::get<frmFlashAdShow>();
    // The pixel at 1, 1 of a grab of the window shows what the window itself paints behind its
    // movie.
    auto corner = [&] { return w.grab().toImage().pixelColor(1, 1); };
    mdlFlash::MakeTransparent(&w, true);
    EXPECT_EQ(corner().rgb(), QColor(204, 204, 255).rgb());
    EXPECT_TRUE(fp.fakeDesktop.keyFollows.value(&w).on);

    mdlFlash::MakeTransparent(&w, false);
    EXPECT_EQ(corner().rgb(), w.style()->standardPalette().color(QPalette::Button).rgb());
    EXPECT_FALSE(fp.fakeDesktop.keyFollows.value(&w).on);

    // Under a compositing manager the key colour's parts are painted fully transparent instead.
    fp.fakeDesktop.composited = true;
    mdlFlash::MakeTransparent(&w, true);
    EXPECT_EQ(corner().alpha(), 0);
}

// A window whose movie shows nothing is kept off the screen, transparent or not; a movie that fails is seen at the
// window's next repaint, before its picture goes out.
TEST_F(OverlayWindows, BlankWhileTheMovieShowsNothing)
{
    // The cases run in order on one Flash-ad window, so each case's state builds on the steps
    // before it; the failure case, for example, acts on the ad loaded two cases earlier.
    const QString logo = movie("Media/Logo/A/logo.swf");
    auto repaint = [](OverlayWindow& w) {
        QEvent e(QEvent::UpdateRequest);
        QApplication::sendEvent(&w, &e);
    };
    struct Case {
        const char* what;
        std::function<void(OverlayWindow&)> step;
        bool blank;
    } cases[] = {
        {"the Flash-ad window before its first ad", [](OverlayWindow&) {}, true},
        {"opaque without a movie", [](OverlayWindow& w) { mdlFlash::MakeTransparent(&w, false); }, true},
        {"an ad loaded", [&](OverlayWindow& w) { mdlFlash::LoadFlashMovie(*w.Flash, logo, &w); }, false},
        {"opaque with a movie", [](OverlayWindow& w) { mdlFlash::MakeTransparent(&w, false); }, false},
        {"the movie failed, at the next repaint",
         [&, this](OverlayWindow& w) {
             movieOf(w).fail(QStringLiteral("the page crashed"));
             repaint(w);
         },
         true},
        {"opaque, another movie still loading: its player's empty stage would show",
         [&, this](OverlayWindow& w) {
             movieOf(w).loading = true;
             // logo + "x" names no file, and with loading set the fake keeps it loading, so no
             // picture of it exists yet.
             mdlFlash::LoadFlashMovie(*w.Flash, logo + "x", &w);
             mdlFlash::MakeTransparent(&w, false);
         },
         true},
        {"its first picture up, at the next repaint",
         [&, this](OverlayWindow& w) {
             movieOf(w).loading = false;
             repaint(w);
         },
         false},
        {"see-through, another movie still loading: its cut shows its first frame as soon as it is drawn",
         [&, this](OverlayWindow& w) {
             movieOf(w).loading = true;
             mdlFlash::LoadFlashMovie(*w.Flash, logo + "y", &w);
         },
         false},
        {"its first picture up", [&, this](OverlayWindow& w) {
             movieOf(w).loading = false;
             repaint(w);
         },
         false},
        {"see-through, the movie that drew draws nothing: its page is made afresh, the white of the dead one shows",
         [&, this](OverlayWindow& w) {
             movieOf(w).loading = true;
             repaint(w);
         },
         true},
        {"drawing again in the fresh page", [&, this](OverlayWindow& w) {
             movieOf(w).loading = false;
             repaint(w);
         },
         false},
        {"an empty path", [](OverlayWindow& w) { mdlFlash::LoadFlashMovie(*w.Flash, QString(), &w); }, true},
    };
    auto& w = Forms::get<frmFlashAdShow>();
    for (const Case& c : cases) {
        c.step(w);
        // The desktop's blank mark and the window's own showsNothing must agree in every case.
        EXPECT_EQ(fp.fakeDesktop.blank.value(&w, false), c.blank) << c.what;
        EXPECT_EQ(w.showsNothing(), c.blank) << c.what;
    }
}

// The station's own overlay tries a movie that failed again now and then (the file may have been mended); the
// Flash-ad window leaves that to its rotation.
TEST_F(OverlayWindows, OwnMovieThatFailedIsTriedAgainLater)
{
    const QString sticker = movie("Media/Stiker/A/sticker.swf");
    settings(QStringLiteral("[Stiker]\nPath=%1\n").arg(sticker).toUtf8());
    auto& w = Forms::get<frmStikerShow>();
    auto& ad = Forms::get<frmFlashAdShow>();
    // The ad window is given the same file as the sticker, so the only difference between the two
    // after both fail is which window they belong to.
    mdlFlash::LoadFlashMovie(*ad.Flash, sticker, &ad);
    movieOf(w).fail(QStringLiteral("it did not start playing"));
    movieOf(ad).fail(QStringLiteral("it did not start playing"));
    const auto given = movieOf(w).movies.size(), adGiven = movieOf(ad).movies.size();
    // Advancing kEveryMs - 100 and then 200 more brackets the retry time: nothing is tried before
    // it, and one retry is made just after.
    fp.fakeClock.advanceMs(MovieRetry::kEveryMs - 100);
    EXPECT_EQ(movieOf(w).movies.size(), given) << "tried again at once";
    fp.fakeClock.advanceMs(200);
    ASSERT_EQ(movieOf(w).movies.size(), given + 1) << "not tried again";
    EXPECT_EQ(movieOf(w).movies.back(), sticker);
    // The retried load clears the recorded failure, which is why a further interval brings no more
    // tries.
    EXPECT_TRUE(w.Flash->failure().isEmpty());
    // The ad window's failed movie is not given again by this timer.
    EXPECT_EQ(movieOf(ad).movies.size(), adGiven);
    // A movie that plays is left alone.
    fp.fakeClock.advanceMs(MovieRetry::kEveryMs);
    EXPECT_EQ(movieOf(w).movies.size(), given + 1);
}

} // namespace

namespace {

// From one ad to the next the window keeps the picture of the ad that was up until the next has drawn: neither an
// empty window nor (when its cut grows again) the ad before shows between the two. A next ad that fails takes the
// held picture away at once.
TEST_F(OverlayWindows, TheAdUpStaysUntilTheNextHasDrawn)
{
    auto& w = Forms::get<frmFlashAdShow>();
    w.show();
    auto& m = movieOf(w);
    // draws makes the fake movie's view fill itself with the colour when on is true, and paint
    // nothing when on is false.
    auto draws = [&](bool on, QColor colour) {
        QWidget* v = m.view();
        QPalette pal = v->palette();
        pal.setColor(QPalette::Window, colour);
        v->setPalette(pal);
        v->setAutoFillBackground(on);
    };
    auto repaint = [&] {
        QEvent e(QEvent::UpdateRequest);
        QApplication::sendEvent(&w, &e);
    };
    // seen reads the centre pixel of a grab, that is, what the window shows as a whole.
    auto seen = [&] { return w.grab().toImage().pixelColor(w.rect().center()); };
    const QString a = movie("Media/FlashAd/Cars/a.swf");
    mdlFlash::LoadFlashMovie(*w.Flash, a, &w);
    draws(true, Qt::yellow);
    repaint();
    ASSERT_EQ(seen(), QColor(Qt::yellow));

    m.loading = true;
    // a + "b" names no file, and with loading set the next movie stays loading with nothing drawn.
    mdlFlash::LoadFlashMovie(*w.Flash, a + "b", &w);
    draws(false, Qt::yellow);   // the next movie has drawn nothing yet
    for (int i = 0; i < 3; ++i) {
        repaint();
        // While the next ad loads, the centre still shows the yellow of the ad before, and the
        // window is not marked blank.
        EXPECT_EQ(seen(), QColor(Qt::yellow)) << "while the next ad loads, " << i;
        EXPECT_FALSE(fp.fakeDesktop.blank.value(&w, false)) << i;
    }
    m.loading = false;
    draws(true, Qt::cyan);
    repaint();
    EXPECT_EQ(seen(), QColor(Qt::cyan)) << "the next ad's first picture";
    // Once the next ad has drawn its own picture, the window no longer holds the old one.
    EXPECT_FALSE(w.holdsPicture());

    m.loading = true;
    mdlFlash::LoadFlashMovie(*w.Flash, a + "c", &w);
    // A new load while the fake is loading makes the window hold the cyan picture again.
    EXPECT_TRUE(w.holdsPicture());
    m.fail(QStringLiteral("the player gave up on it"));
    repaint();
    EXPECT_FALSE(w.holdsPicture()) << "a failed ad leaves nothing of the ad before up";
    // With the held picture dropped and the failed ad drawing nothing, the window is marked blank.
    EXPECT_TRUE(fp.fakeDesktop.blank.value(&w, false));
}

} // namespace
