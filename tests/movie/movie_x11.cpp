// The movie control with real rendering: Ruffle in Qt WebEngine and pictures, on an X display.
#include "platform/movie/movie_real.h"
#include "support/wait.h"
#include "movie_window.h"
#include "swf_fixtures.h"
#include <QGuiApplication>
#include <QQuickWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <csignal>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;


TEST_F(MovieWindow, FramesAdvanceAndWrap)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.frames = 10;
    movie.movingBox = true;
    m->setMovie(movie.save(path("ten.swf")));
    ASSERT_TRUE(waitFor([&] { return m->totalFrames() == 10; }, kLoadTimeout)) << "total " << m->totalFrames();
    int highest = 0;
    bool wrapped = false;
    ASSERT_TRUE(waitFor(
        [&] {
            int f = m->currentFrame();
            EXPECT_GE(f, 0);
            EXPECT_LT(f, 10);
            if (highest >= 7 && f < highest - 5) wrapped = true;
            highest = std::max(highest, f);
            return wrapped;
        },
        10s))
        << "highest frame " << highest;
}

TEST_F(MovieWindow, ControlsOfOneWindowShareOnePageAndCountTheirOwnFrames)
{
    auto a = addMovie({0, 0, 160, 80});
    auto b = addMovie({0, 120, 160, 80});
    win.show();
    TestMovie m40;
    m40.frames = 40;
    m40.packing = swf::Packing::Zlib;
    TestMovie m7;
    m7.frames = 7;
    a->setMovie(m40.save(path("forty.swf")));
    b->setMovie(m7.save(path("seven.swf")));
    ASSERT_TRUE(waitFor([&] { return a->totalFrames() == 40 && b->totalFrames() == 7; }, kLoadTimeout))
        << a->totalFrames() << " " << b->totalFrames();
    EXPECT_EQ(a->page(), b->page());
    EXPECT_EQ(win.findChildren<QWebEngineView*>().size(), 1);
    // Giving a control the movie it already plays does not start it again.
    ASSERT_TRUE(waitFor([&] { return a->currentFrame() >= 10; }, 10s));
    a->setMovie(path("forty.swf"));
    QTest::qWait(200);
    EXPECT_GE(a->currentFrame(), 10);
    // A control emptied reads 0 frames again.
    b->setMovie({});
    EXPECT_EQ(b->totalFrames(), 0);
}

TEST_F(MovieWindow, CountersAreFetchedOnlyWhileSomeoneReadsThem)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.frames = 50;
    movie.movingBox = true;
    m->setMovie(movie.save(path("fifty.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    // Nobody reads the counters: the page stops fetching them.
    ASSERT_TRUE(waitFor([&] { return !m->page()->polling(); }, 5s));
    // A read starts the fetching again, and the counter moves on from there.
    const int first = m->currentFrame();
    EXPECT_TRUE(m->page()->polling());
    ASSERT_TRUE(waitFor([&] { return m->currentFrame() != first; }, 5s)) << "frame " << first;
}

TEST_F(MovieWindow, MovieThatDoesNotLoopStopsOnItsLastFrameUnwatched)
{
    auto m = addMovie({0, 0, 200, 100});
    m->setLoop(false);
    win.show();
    TestMovie movie;
    movie.frames = 10;
    movie.movingBox = true;
    m->setMovie(movie.save(path("ten.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    // Nobody reads the counters, yet the page watches this movie to its end and stops it there.
    ASSERT_TRUE(waitFor([&] { return !m->page()->polling(); }, 5s));
    // Under load the page can stop watching before the last report has come in (seen once, at frame 0); the
    // movie still ends on its last frame and stays there.
    ASSERT_TRUE(waitFor([&] { return m->currentFrame() == 9; }, 5s)) << "frame " << m->currentFrame();
    QTest::qWait(300);
    EXPECT_EQ(m->currentFrame(), 9);
}

TEST_F(MovieWindow, SetVariableChangesTheBoundText)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.textField = true;
    m->setMovie(movie.save(path("text.swf")));
    // Set at once after the movie, as the ticker does, before the movie has even loaded.
    m->setVariable("_levelO.text1", "Hello Oskel");
    ASSERT_TRUE(waitFor([&] { return m->totalFrames() == 10; }, kLoadTimeout));
    ASSERT_TRUE(waitFor([&] { return m->getVariable("text1") == "Hello Oskel"; }, 5s)) << m->getVariable("text1").toStdString();
    m->setVariable("text1", "second news");
    ASSERT_TRUE(waitFor([&] { return m->getVariable("_level0.text1") == "second news"; }, 5s));
}

TEST_F(MovieWindow, TransparentControlShowsOnlyWhatTheMovieDraws)
{
    auto clear = addMovie({0, 0, 200, 100}, MovieControl::WindowMode::Transparent);
    auto opaque = addMovie({0, 120, 200, 100}, MovieControl::WindowMode::Window);
    win.show();
    TestMovie movie;   // a red box in the middle of a white stage
    clear->setMovie(movie.save(path("box.swf")));
    opaque->setMovie(path("box.swf"));
    ASSERT_TRUE(waitFor([&] { return clear->totalFrames() == 10 && opaque->totalFrames() == 10; }, kLoadTimeout));
    QRect area = clear->page()->webView()->geometry();
    QImage img;
    ASSERT_TRUE(waitFor(
        [&] {
            img = pageImage(*clear);
            if (img.isNull()) return false;
            QPoint centre = clear->view()->geometry().center() - area.topLeft();
            return near(img.pixelColor(centre), Qt::red);
        },
        10s));
    QPoint corner = clear->view()->geometry().topLeft() + QPoint(3, 3) - area.topLeft();
    EXPECT_EQ(img.pixelColor(corner).alpha(), 0) << "the stage around the box is clear";
    QPoint opaqueCorner = opaque->view()->geometry().topLeft() + QPoint(3, 3) - area.topLeft();
    EXPECT_EQ(img.pixelColor(opaqueCorner).alpha(), 255);
    EXPECT_TRUE(near(img.pixelColor(opaqueCorner), Qt::white)) << "the movie's own background";
}

TEST_F(MovieWindow, MovieAndPicturePlayOverMovingVideo)
{
    // The "video": a picture box that changes colour at 25 frames a second under the controls.
    QWidget video(&win);
    video.setGeometry(win.rect());
    video.setAutoFillBackground(true);
    int tick = 0;
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] {
        QPalette p = video.palette();
        p.setColor(QPalette::Window, (++tick % 2) ? QColor(0, 0, 255) : QColor(0, 0, 160));
        video.setPalette(p);
    });
    frames.start(40);
    auto movie = addMovie({10, 10, 200, 100}, MovieControl::WindowMode::Transparent);
    auto picture = addMovie({10, 130, 100, 100}, MovieControl::WindowMode::Transparent);
    win.show();
    movie->setMovie(TestMovie().save(path("box.swf")));
    picture->setMovie(savePicture(path("green.png"), {50, 25}, QColor(0, 255, 0), "PNG"));
    ASSERT_TRUE(waitFor([&] { return movie->totalFrames() == 10; }, kLoadTimeout));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    QScreen* screen = QGuiApplication::primaryScreen();
    auto shot = [&] { return screen->grabWindow(0).toImage(); };
    QPoint origin = win.geometry().topLeft();
    QImage img;
    ASSERT_TRUE(waitFor(
        [&] {
            img = shot();
            return near(img.pixelColor(origin + movie->view()->geometry().center()), Qt::red);
        },
        10s));
    EXPECT_TRUE(near(img.pixelColor(origin + picture->view()->geometry().center()), QColor(0, 255, 0)));
    // Around the box and beside the picture the video shows through, still moving.
    QPoint aroundBox = origin + movie->view()->geometry().topLeft() + QPoint(5, 5);
    QPoint besidePicture = origin + picture->view()->geometry().topLeft() + QPoint(5, 5);
    bool sawLight = false, sawDark = false;
    ASSERT_TRUE(waitFor(
        [&] {
            img = shot();
            for (QPoint p : {aroundBox, besidePicture}) {
                QColor c = img.pixelColor(p);
                EXPECT_LT(c.red() + c.green(), 60) << "only video shows around the movies";
                (c.blue() > 200 ? sawLight : sawDark) = true;
            }
            return sawLight && sawDark;
        },
        5s));
}

TEST_F(MovieWindow, PageStartsAgainWhenItsProcessDies)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.textField = true;
    m->setMovie(movie.save(path("text.swf")));
    m->setVariable("text1", "kept");
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    m->page()->webView()->page()->load(QUrl("chrome://crash"));
    ASSERT_TRUE(waitFor([&] { return !m->reported(); }, 20s)) << "the page did not die";
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    EXPECT_EQ(m->totalFrames(), 10);
    ASSERT_TRUE(waitFor([&] { return m->getVariable("text1") == "kept"; }, 5s));
}

TEST_F(MovieWindow, LzmaMoviesPlayOnTheirOwnStage)
{
    // An ActionScript 2 movie plays in the host movie on its own stage and background; an ActionScript 3 one is
    // played as it is. Both draw their box in the middle of a stage that fills the control.
    auto as2 = addMovie({0, 0, 200, 100});
    auto as3 = addMovie({0, 120, 200, 100});
    win.show();
    TestMovie movie;
    movie.packing = swf::Packing::Lzma;
    movie.background = QColor(0, 110, 0);
    as2->setMovie(movie.save(path("as2.swf")));
    movie.actionScript3 = true;
    movie.background = QColor(0, 0, 110);
    as3->setMovie(movie.save(path("as3.swf")));
    EXPECT_EQ(as2->totalFrames(), 10) << "from the header, before the page reports";
    EXPECT_EQ(as3->totalFrames(), 10);
    EXPECT_EQ(as3->kind(), RealMovie::Kind::Direct);
    ASSERT_TRUE(waitFor([&] { return as2->reported(); }, kLoadTimeout)) << "the hosted movie never reported";
    QRect area = as2->page()->webView()->geometry();
    auto at = [&](RealMovie& m, QPoint p) { return m.view()->geometry().topLeft() + p - area.topLeft(); };
    QImage img;
    bool drawn = waitFor(
        [&] {
            img = pageImage(*as2);
            return !img.isNull() && near(img.pixelColor(at(*as2, {100, 50})), Qt::red)
                   && near(img.pixelColor(at(*as3, {100, 50})), Qt::red);
        },
        10s);
    ASSERT_TRUE(drawn) << "centres " << img.pixelColor(at(*as2, {100, 50})).name().toStdString() << " "
                       << img.pixelColor(at(*as3, {100, 50})).name().toStdString();
    EXPECT_TRUE(near(img.pixelColor(at(*as2, {3, 3})), QColor(0, 110, 0)))
        << img.pixelColor(at(*as2, {3, 3})).name().toStdString();
    EXPECT_TRUE(near(img.pixelColor(at(*as3, {3, 3})), QColor(0, 0, 110)))
        << img.pixelColor(at(*as3, {3, 3})).name().toStdString();
    // The box is 50 pixels wide on a 200-pixel stage shown in 200 pixels: its edges are where the movie puts them.
    EXPECT_TRUE(near(img.pixelColor(at(*as2, {78, 50})), Qt::red));
    EXPECT_TRUE(near(img.pixelColor(at(*as2, {72, 50})), QColor(0, 110, 0)));
}

TEST_F(MovieWindow, PageThatGrewIsReplacedByAFreshProcessAtAMovieChange)
{
    auto rotating = addMovie({0, 0, 200, 100});
    auto steady = addMovie({0, 110, 200, 100});
    win.show();
    TestMovie first, second, other;
    second.frames = 20;
    other.frames = 30;
    other.textField = true;
    const QString a = first.save(path("a.swf")), b = second.save(path("b.swf"));
    steady->setMovie(other.save(path("steady.swf")));
    steady->setVariable("text1", "kept");
    rotating->setMovie(a);
    ASSERT_TRUE(waitFor([&] { return rotating->reported() && steady->reported(); }, kLoadTimeout));
    MoviePage* page = rotating->page();
    ASSERT_EQ(page, steady->page());
    const qint64 pid = page->webView()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);

    // While the page settles, its growth is its warming up: however it grew, changes keep the process (a page whose
    // ads change every second was otherwise renewed at every other change and never showed an ad).
    const qint64 allowed = MoviePage::growthAllowedKb;
    const int settling = MoviePage::settlingMs;
    MoviePage::growthAllowedKb = -1024 * 1024;
    for (const QString& movie : {b, a, b, a}) rotating->setMovie(movie);
    MoviePage::growthAllowedKb = allowed;
    EXPECT_EQ(page->renewals(), 0);

    // Settled and within its allowance, the page keeps its process through movie changes (the first change after it
    // settled sets its level).
    MoviePage::settlingMs = 0;
    MoviePage::growthAllowedKb = 1024 * 1024;   // a process still warming up may grow a lot between two changes
    rotating->setMovie(b);
    ASSERT_TRUE(waitFor([&] { return rotating->totalFrames() == 20 && rotating->reported(); }, kLoadTimeout));
    rotating->setMovie(a);
    ASSERT_TRUE(waitFor([&] { return rotating->totalFrames() == 10 && rotating->reported(); }, kLoadTimeout));
    EXPECT_EQ(page->renewals(), 0);
    EXPECT_EQ(page->webView()->page()->renderProcessPid(), pid);
    MoviePage::growthAllowedKb = allowed;

    // Past it, the next change brings a fresh process; the old one ends, and every movie plays on in the new one.
    MoviePage::growthAllowedKb = -1024 * 1024;
    rotating->setMovie(b);
    MoviePage::growthAllowedKb = allowed;
    MoviePage::settlingMs = settling;
    EXPECT_EQ(page->renewals(), 1);
    ASSERT_TRUE(waitFor([&] { return rotating->reported() && steady->reported(); }, kLoadTimeout));
    EXPECT_EQ(rotating->totalFrames(), 20);
    EXPECT_EQ(steady->totalFrames(), 30);
    const qint64 fresh = page->webView()->page()->renderProcessPid();
    EXPECT_GT(fresh, 0);
    EXPECT_NE(fresh, pid);
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 20s)) << "the old process lives on";
    EXPECT_TRUE(waitFor([&] { return steady->getVariable("text1") == "kept"; }, 5s));
    const int before = rotating->currentFrame();
    EXPECT_TRUE(waitFor([&] { return rotating->currentFrame() != before; }, 5s)) << "the new page does not play";
}
