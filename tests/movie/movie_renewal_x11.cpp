// The movie pages' process: one for every window's page, renewed for its memory without a gap on air.
#include "movie_window.h"
#include "platform/web/web_feed_profile.h"
#include "swf_fixtures.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>
#include <csignal>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

TEST_F(MovieWindow, PagesOfAllWindowsShareOneProcessApartFromTheWebFeed)
{
    QWidget other;
    other.setGeometry(400, 40, 220, 120);
    auto a = addMovie({0, 0, 200, 100});
    auto b = std::make_unique<RealMovie>(&other);
    b->view()->setGeometry(0, 0, 200, 100);
    win.show();
    other.show();
    a->setMovie(TestMovie().save(path("a.swf")));
    b->setMovie(TestMovie().save(path("b.swf")));
    ASSERT_TRUE(waitFor([&] { return a->reported() && b->reported(); }, kLoadTimeout));
    EXPECT_NE(a->page(), b->page());
    EXPECT_EQ(pidOf(*a), pidOf(*b)) << "each window's page has a process of its own";

    QWebEngineView feed;
    feed.setPage(new QWebEnginePage(webFeedProfile(), &feed));
    feed.setGeometry(700, 40, 200, 100);
    feed.show();
    bool loaded = false;
    QObject::connect(feed.page(), &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    feed.setHtml(QStringLiteral("<p>feed</p>"));
    ASSERT_TRUE(waitFor([&] { return loaded; }, kLoadTimeout));
    EXPECT_GT(feed.page()->renderProcessPid(), 0);
    EXPECT_NE(feed.page()->renderProcessPid(), pidOf(*a)) << "the web feed shares the movies' process";
}

TEST_F(MovieWindow, RenewalTakesOverWithoutAnEmptyFrameAndTheOldProcessGoes)
{
    QWidget other;
    other.setGeometry(400, 300, 220, 120);
    auto rotating = addMovie({0, 0, 200, 100});
    auto steady = addMovie({0, 120, 200, 100});
    auto elsewhere = std::make_unique<RealMovie>(&other);
    elsewhere->view()->setGeometry(0, 0, 200, 100);
    win.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TestMovie green;   // a green stage with a red box, counting its ends: a blank page or view is told from it
    green.background = QColor(0, 160, 0);
    green.frames = 10;
    const QString a = green.save(path("a.swf"));
    green.frames = 20;
    const QString b = green.save(path("b.swf"));
    rotating->setMovie(a);
    steady->setMovie(a);
    elsewhere->setMovie(b);
    ASSERT_TRUE(waitFor([&] { return rotating->reported() && steady->reported() && elsewhere->reported(); },
                        kLoadTimeout));
    ASSERT_TRUE(waitFor([&] { return steady->endsReported() >= 2; }, 10s));
    const qint64 oldPid = pidOf(*steady);
    const int endsBefore = steady->endsReported();
    {
        AnyGrowthRenews renew;
        rotating->setMovie(b);   // sets the level
        ASSERT_TRUE(waitFor([&] { return rotating->totalFrames() == 20 && rotating->reported(); }, kLoadTimeout));
        rotating->setMovie(a);   // grown past it: every page renews
    }
    BusyLoops busy(2);   // the take-over holds on a busy machine too
    ASSERT_TRUE(steady->page()->renewing());
    EXPECT_TRUE(elsewhere->page()->renewing()) << "the other window's page holds the old process";
    // Through the take-over the steady movie's slot shows the movie in every sample of the screen: never the window,
    // nor an empty page or view.
    const QPoint origin = win.geometry().topLeft() + steady->view()->geometry().topLeft();
    int samples = 0, empty = 0;
    QColor seen;
    QElapsedTimer sampling;   // samples for a while in any case: a page that has just started shows nothing yet
    sampling.start();
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            ++samples;
            for (QPoint p : {origin + QPoint(5, 5), origin + QPoint(100, 50), origin + QPoint(195, 95)})
                if (!near(shot.pixelColor(p), QColor(0, 160, 0), 60) && !near(shot.pixelColor(p), Qt::red, 60)) {
                    ++empty;
                    seen = shot.pixelColor(p);
                }
            return sampling.elapsed() > 2500 && !steady->page()->renewing() && !elsewhere->page()->renewing();
        },
        30s))
        << "the new pages never took over";
    EXPECT_EQ(empty, 0) << "of " << samples << " samples; " << seen.name().toStdString();
    EXPECT_GT(samples, 3);
    const qint64 fresh = pidOf(*steady);
    EXPECT_NE(fresh, oldPid);
    EXPECT_EQ(pidOf(*elsewhere), fresh);
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(oldPid), 0) != 0; }, 20s)) << "the old process lives on";
    // The movies play on in the new process and their ends go on from where they were.
    ASSERT_TRUE(waitFor([&] { return rotating->reported() && rotating->totalFrames() == 10; }, kLoadTimeout));
    EXPECT_GE(steady->endsReported(), endsBefore);
    const int frame = steady->currentFrame();
    EXPECT_TRUE(waitFor([&] { return steady->currentFrame() != frame; }, 5s));
}

TEST_F(MovieWindow, PageOverItsCeilingIsRenewedWithoutWaitingForAChange)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    m->setMovie(TestMovie().save(path("a.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    const qint64 pid = pidOf(*m);
    const int before = m->page()->renewals();
    const qint64 ceiling = MoviePage::ceilingKb;
    MoviePage::ceilingKb = 1;   // any process is over it
    const bool renewed = waitFor([&] { return m->page()->renewals() > before; }, 10s);
    MoviePage::ceilingKb = ceiling;
    ASSERT_TRUE(renewed) << "the page was not renewed";
    ASSERT_TRUE(waitFor([&] { return !m->page()->renewing() && m->reported(); }, kLoadTimeout));
    EXPECT_NE(pidOf(*m), pid);
}

// A renewal whose fresh page holds no player (the window's movie taken away, the window out of sight) ends, at the
// latest at its deadline.
TEST_F(MovieWindow, RenewalOfAPageWithoutAPlayerEnds)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    m->setMovie(TestMovie().save(path("a.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    MoviePage* page = m->page();
    m->setMovie({});
    win.hide();
    struct Deadline {
        int kept = MoviePage::takeOverLatestMs;
        Deadline() { MoviePage::takeOverLatestMs = 3000; }
        ~Deadline() { MoviePage::takeOverLatestMs = kept; }
    } deadline;
    const int before = page->renewals();
    const qint64 ceiling = MoviePage::ceilingKb;
    MoviePage::ceilingKb = 1;   // any process is over it
    const bool renewed = waitFor([&] { return page->renewals() > before; }, 10s);
    MoviePage::ceilingKb = ceiling;
    ASSERT_TRUE(renewed) << "the page was not renewed";
    EXPECT_TRUE(waitFor([&] { return !page->renewing(); }, 15s)) << "the renewal never ended";
}

// A control whose movie goes while the pages are being renewed, and that is given another at once: the page taking
// over shows nothing of its own (no white of a view that has not drawn yet) while it starts, on a busy machine too.
TEST_F(MovieWindow, AMovieGivenWhileThePagesAreRenewedShowsNothingButWhatLiesBeneathUntilItDraws)
{
    auto m = addMovie({0, 0, 200, 100}, MovieControl::WindowMode::Transparent);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TestMovie box = movingBox();   // a red box on the movie's own, see-through, stage
    const QString a = box.save(path("a.swf")), b = box.save(path("b.swf")), c = box.save(path("c.swf"));
    m->setMovie(a);
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    BusyLoops busy(2);
    {
        AnyGrowthRenews renew;
        m->setMovie(b);   // sets the level
        ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
        m->setMovie(a);   // grown past it: the page renews
    }
    ASSERT_TRUE(m->page()->renewing());
    // The control leaves the window (its movie failed, say) and comes back with another movie.
    m->view()->hide();
    ASSERT_TRUE(waitFor([&] { return m->page()->webView()->isHidden(); }, 5s));
    m->setMovie(c);
    m->view()->show();
    const QPoint origin = win.geometry().topLeft();
    int samples = 0, stray = 0;
    QColor seen;
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            ++samples;
            for (int y = 2; y < 100; y += 8)
                for (int x = 2; x < 200; x += 8) {
                    const QColor p = shot.pixelColor(origin + QPoint(x, y));
                    if (!near(p, QColor(0, 0, 255), 60) && !near(p, Qt::red, 60)) ++stray, seen = p;
                }
            return m->reported() && !m->page()->renewing();
        },
        30s))
        << "the movie never played in the new page";
    EXPECT_EQ(stray, 0) << "of " << samples << " samples; " << seen.name().toStdString();
}
