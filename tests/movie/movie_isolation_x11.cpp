// The movies' processes on the real engine: the station's own movies and the advertisers' apart, and a process that
// dies, a hidden window or a busy machine: no movie blamed for what it did not do, and nothing on air meanwhile but
// what lies beneath.
#include "movie_window.h"
#include "swf_fixtures.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWebEnginePage>
#include <csignal>
#include <memory>
#include <optional>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// Players the movie's page holds; -1 when it did not answer.
int playersIn(RealMovie& m)
{
    auto players = std::make_shared<int>(-1);
    m.page()->webView()->page()->runJavaScript(QStringLiteral("document.querySelectorAll('.slot > *').length"),
                                               [players](const QVariant& v) { *players = v.toInt(); });
    waitFor([&] { return *players >= 0; }, 5s);
    return *players;
}

QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

} // namespace

// The station's own movies of every window share a process; the ads of each window have one of their own. A crash
// of one window's ads leaves the branding and the other window's ads alone.
TEST_F(MovieWindow, StationMoviesShareAProcessTheAdsOfEachWindowHaveTheirOwnAndAnAdCrashLeavesTheRestAlone)
{
    QWidget other;
    other.setGeometry(400, 40, 220, 240);
    auto brand = addMovie({0, 0, 200, 100});
    auto ad = addMovie({0, 120, 200, 100});
    ad->setTrust(MovieControl::Trust::Advertiser);
    auto otherBrand = std::make_unique<RealMovie>(&other);
    otherBrand->view()->setGeometry(0, 0, 200, 100);
    auto otherAd = std::make_unique<RealMovie>(&other);
    otherAd->setTrust(MovieControl::Trust::Advertiser);
    otherAd->view()->setGeometry(0, 120, 200, 100);
    win.show();
    other.show();
    const QString file = TestMovie().save(path("m.swf"));
    for (RealMovie* m : {brand.get(), ad.get(), otherBrand.get(), otherAd.get()}) m->setMovie(file);
    auto allPlay = [&] {
        for (RealMovie* m : {brand.get(), ad.get(), otherBrand.get(), otherAd.get()})
            if (!m->reported()) return false;
        return true;
    };
    ASSERT_TRUE(waitFor(allPlay, kLoadTimeout));
    EXPECT_NE(brand->page(), ad->page()) << "one window, one page for both";
    EXPECT_NE(pidOf(*brand), pidOf(*ad)) << "the ads share the branding's process";
    EXPECT_EQ(pidOf(*brand), pidOf(*otherBrand));
    EXPECT_NE(pidOf(*ad), pidOf(*otherAd)) << "the ads of two windows share a process";
    EXPECT_NE(pidOf(*otherBrand), pidOf(*otherAd));

    const qint64 brandPid = pidOf(*brand), adPid = pidOf(*ad), otherAdPid = pidOf(*otherAd);
    const int brandLoads = brand->loadNumber(), otherAdLoads = otherAd->loadNumber();
    ::kill(pid_t(adPid), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return pidOf(*ad) != adPid && allPlay(); }, kLoadTimeout)) << "the ads did not come back";
    EXPECT_EQ(pidOf(*brand), brandPid);
    EXPECT_EQ(brand->loadNumber(), brandLoads) << "the branding was given again";
    EXPECT_EQ(pidOf(*otherAd), otherAdPid);
    EXPECT_EQ(otherAd->loadNumber(), otherAdLoads) << "the other window's ad was given again";
    for (RealMovie* m : {brand.get(), ad.get(), otherBrand.get(), otherAd.get()})
        EXPECT_TRUE(m->failure().isEmpty()) << "an innocent movie was blamed: " << m->failure().toStdString();
}

// The process killed while the movies load and while they play: none of them is blamed, each comes back, and
// meanwhile the slots show only the window beneath (blue) or the movies themselves (a green stage, a red box), never
// the dead process's white.
TEST_F(MovieWindow, KilledProcessBringsEveryMovieBackShowingOnlyWhatLiesBeneath)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TestMovie boxOnly;
    boxOnly.frames = 50;
    TestMovie green = boxOnly;
    green.background = Qt::green;
    const QString seeThroughFile = boxOnly.save(path("box.swf")), opaqueFile = green.save(path("green.swf"));
    enum class When { AtLoad, MidPlay };
    for (When when : {When::AtLoad, When::MidPlay}) {
        SCOPED_TRACE(when == When::AtLoad ? "at load" : "mid-play");
        auto see = addMovie({0, 0, 200, 100}, MovieControl::WindowMode::Transparent);
        auto opaque = addMovie({0, 120, 200, 100});
        see->view()->show();
        opaque->view()->show();
        see->setMovie(seeThroughFile);
        opaque->setMovie(opaqueFile);
        if (when == When::AtLoad) ASSERT_TRUE(waitFor([&] { return pidOf(*see) > 0; }, kLoadTimeout));
        else ASSERT_TRUE(waitFor([&] { return see->reported() && opaque->reported(); }, kLoadTimeout));
        const qint64 pid = pidOf(*see);
        QElapsedTimer sinceKill;
        ::kill(pid_t(pid), SIGKILL);
        sinceKill.start();
        const QPoint at = win.geometry().topLeft();
        const QPoint looks[] = {at + QPoint(100, 50), at + QPoint(4, 4), at + QPoint(100, 170), at + QPoint(4, 124)};
        std::optional<QString> seen;
        qint64 backMs = -1;
        const bool back = waitFor(
            [&] {
                const QImage shot = screen();
                for (QPoint p : looks) {
                    const QColor c = shot.pixelColor(p);
                    if (!near(c, Qt::blue, 40) && !near(c, Qt::red, 40) && !near(c, Qt::green, 40) && !seen)
                        seen = QStringLiteral("%1 at %2,%3 after %4 ms")
                                   .arg(c.name())
                                   .arg(p.x() - at.x())
                                   .arg(p.y() - at.y())
                                   .arg(sinceKill.elapsed());
                }
                if (backMs < 0 && pidOf(*see) != pid && see->reported() && opaque->reported())
                    backMs = sinceKill.elapsed();
                // Looked at a little longer once back: the frames right after the page shows count too.
                return backMs >= 0 && sinceKill.elapsed() > backMs + 500;
            },
            kLoadTimeout);
        ASSERT_TRUE(back) << "the movies did not come back";
        EXPECT_FALSE(seen) << "the slots showed " << seen.value_or(QString()).toStdString();
        EXPECT_TRUE(see->failure().isEmpty()) << see->failure().toStdString();
        EXPECT_TRUE(opaque->failure().isEmpty()) << opaque->failure().toStdString();
        // How soon is the engine's business on a machine this busy; it is measured, not asserted.
        RecordProperty(when == When::AtLoad ? "backAfterKillAtLoadMs" : "backAfterKillMidPlayMs", int(backMs));
    }
}

// A page readied in reserve takes over when the movies' process dies: they are back within two seconds, in the
// reserve's process, showing meanwhile only the window beneath; and a fresh reserve is readied for the next time.
// Killed together with the process it stands in for, the reserve is not taken over dead: the movies come back in a
// fresh process.
TEST_F(MovieWindow, AKilledProcessIsTakenOverByItsPageInReserveAndTheMoviesAreBackWithinTwoSeconds)
{
    SoonStandby soon(500);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TestMovie green = movingBox();
    green.background = Qt::green;
    auto see = addMovie({0, 0, 200, 100}, MovieControl::WindowMode::Transparent);
    auto opaque = addMovie({0, 120, 200, 100});
    see->view()->show();
    opaque->view()->show();
    see->setMovie(movingBox().save(path("box.swf")));
    opaque->setMovie(green.save(path("green.swf")));
    ASSERT_TRUE(waitFor([&] { return see->reported() && opaque->reported(); }, kLoadTimeout));
    const QPoint at = win.geometry().topLeft();
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const bool reserveToo = kill == 3;
        MoviePage* page = see->page();
        ASSERT_TRUE(waitFor([&] { return page->standbyReady(); }, kLoadTimeout)) << "no page was readied in reserve";
        const QList<QWebEnginePage*> reserve = page->findChildren<QWebEnginePage*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(reserve.size(), 1);
        const qint64 pid = pidOf(*see), reservePid = reserve[0]->renderProcessPid();
        ASSERT_GT(reservePid, 0);
        ASSERT_NE(reservePid, pid) << "the page in reserve shares the process it stands in for";
        QElapsedTimer sinceKill;
        ::kill(pid_t(pid), SIGKILL);
        if (reserveToo) ::kill(pid_t(reservePid), SIGKILL);
        sinceKill.start();
        std::optional<QString> seen;
        qint64 backMs = -1;
        bool wentOff = false;   // the dead process's last picture may stay up a moment: back is after it went
        const bool back = waitFor(
            [&] {
                const QImage shot = screen();
                for (QPoint p : {QPoint(100, 50), QPoint(4, 4), QPoint(100, 170), QPoint(4, 124)}) {
                    const QColor c = shot.pixelColor(at + p);
                    if (!near(c, Qt::blue, 40) && !near(c, Qt::red, 40) && !near(c, Qt::green, 40) && !seen)
                        seen = QStringLiteral("%1 at %2,%3 after %4 ms").arg(c.name()).arg(p.x()).arg(p.y()).arg(sinceKill.elapsed());
                }
                const bool green = near(shot.pixelColor(at + QPoint(4, 124)), Qt::green, 40);
                wentOff = wentOff || !green;
                if (backMs < 0 && wentOff && green && pidOf(*see) != pid && see->reported() && opaque->reported())
                    backMs = sinceKill.elapsed();
                return backMs >= 0 && sinceKill.elapsed() > backMs + 500;
            },
            kLoadTimeout);
        ASSERT_TRUE(back) << "the movies did not come back";
        EXPECT_FALSE(seen) << "the slots showed " << seen.value_or(QString()).toStdString();
        if (reserveToo) {
            EXPECT_NE(pidOf(*see), reservePid);
            continue;
        }
        EXPECT_EQ(pidOf(*see), reservePid) << "the page in reserve did not take over";
        EXPECT_EQ(pidOf(*opaque), reservePid);
        EXPECT_LT(backMs, 2000) << "the movies were back only after " << backMs << " ms";
        RecordProperty("backAfterKill" + std::to_string(kill) + "Ms", int(backMs));
    }
    EXPECT_TRUE(see->failure().isEmpty()) << see->failure().toStdString();
    EXPECT_TRUE(opaque->failure().isEmpty()) << opaque->failure().toStdString();
}

// A window out of sight does not run its movies, nor has it a page or a process for them (a dialog loaded hidden
// at start-up and never opened costs nothing): the page is made when the window shows, and the wait to start counts
// from then. Whatever was set on the movie meanwhile reaches it. Of either trust.
TEST_F(MovieWindow, MovieGivenToAHiddenWindowTakesNoPageAndPlaysWhenShownHoweverLongItWaited)
{
    ShortStartLimit limit(1000);
    for (const MovieControl::Trust trust : {MovieControl::Trust::Station, MovieControl::Trust::Advertiser}) {
        SCOPED_TRACE(trust == MovieControl::Trust::Station ? "the station's" : "an advertiser's");
        QWidget hidden;
        hidden.setWindowFlag(Qt::FramelessWindowHint);
        hidden.setGeometry(40, 300, 320, 120);
        auto m = std::make_unique<RealMovie>(&hidden);
        m->view()->setGeometry(0, 0, 200, 100);
        m->setTrust(trust);
        TestMovie movie;
        movie.textField = true;
        m->setMovie(movie.save(path("hidden.swf")));
        m->setVariable("text1", "set while hidden");
        EXPECT_FALSE(waitFor([&] { return m->page() || !m->failure().isEmpty(); }, 4s))
            << "a hidden window's movie made a page" << m->failure().toStdString();
        EXPECT_FALSE(m->loading()) << "a crash now would be blamed on a movie that is not playing";
        EXPECT_EQ(m->getVariable("text1"), "set while hidden");
        hidden.show();
        ASSERT_TRUE(m->page()) << "the window showed and its movie has no page";
        EXPECT_EQ(m->page()->group() == 0, trust == MovieControl::Trust::Station);
        ASSERT_TRUE(waitFor([&] { return m->reported() || !m->failure().isEmpty(); }, kLoadTimeout));
        EXPECT_TRUE(m->failure().isEmpty()) << m->failure().toStdString();
        EXPECT_GT(pidOf(*m), 0);
        EXPECT_EQ(m->getVariable("text1"), "set while hidden");
    }
}

// A control of a shown window given a movie makes its page there and then; one whose window hides again keeps it.
TEST_F(MovieWindow, MovieGivenInAShownWindowMakesItsPageAtOnce)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_FALSE(m->page()) << "a control without a movie made a page";
    m->setMovie(TestMovie().save(path("shown.swf")));
    MoviePage* page = m->page();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return m->reported() || !m->failure().isEmpty(); }, kLoadTimeout));
    EXPECT_TRUE(m->failure().isEmpty()) << m->failure().toStdString();
    win.hide();
    m->setMovie(TestMovie().save(path("next.swf")));
    EXPECT_EQ(m->page(), page);
}

// The process dies while one window shows its movie and another, opened once and hidden since (a dialog closed),
// holds one: the pages start again, and the hidden window's movie takes no player (it would play unseen, on the
// thread that brings the shown movies back) until its window shows again.
TEST_F(MovieWindow, AfterACrashAHiddenWindowsMovieWaitsUntilItsWindowShows)
{
    QWidget closed;
    closed.setGeometry(400, 40, 220, 140);
    auto held = std::make_unique<RealMovie>(&closed);
    held->view()->setGeometry(0, 0, 200, 100);
    auto shown = addMovie({0, 0, 200, 100});
    win.show();
    closed.show();
    shown->setMovie(TestMovie().save(path("shown.swf")));
    held->setMovie(TestMovie().save(path("held.swf")));
    ASSERT_TRUE(waitFor([&] { return shown->reported() && held->reported(); }, kLoadTimeout));
    closed.hide();
    const qint64 pid = pidOf(*shown);
    ASSERT_EQ(pidOf(*held), pid);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return pidOf(*shown) != pid && shown->reported() && !shown->page()->reloadingHidden(); },
                        kLoadTimeout))
        << "the shown movie did not come back";
    ASSERT_TRUE(waitFor([&] { return held->page()->ready() && !held->page()->reloadingHidden(); }, kLoadTimeout));
    EXPECT_EQ(playersIn(*held), 0) << "the hidden window's movie took a player after the crash";
    closed.show();
    ASSERT_TRUE(waitFor([&] { return playersIn(*held) == 1 && held->reported(); }, kLoadTimeout))
        << "the movie did not play once its window showed";
    EXPECT_TRUE(held->failure().isEmpty()) << held->failure().toStdString();
}

// Twelve busy loops on the machine: the movie starts late, maybe only once they end, and is waited for.
TEST_F(MovieWindow, SlowStartOnABusyMachineIsWaitedFor)
{
    ShortStartLimit limit(1000);
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.textField = true;
    {
        BusyLoops busy(12);
        m->setMovie(movie.save(path("slow.swf")));
        // Twenty times the start limit under the load: not failed, whether it started yet or not.
        EXPECT_FALSE(waitFor([&] { return !m->failure().isEmpty(); }, 20s)) << m->failure().toStdString();
    }
    ASSERT_TRUE(waitFor([&] { return m->reported() || !m->failure().isEmpty(); }, kLoadTimeout));
    EXPECT_TRUE(m->failure().isEmpty()) << m->failure().toStdString();
}
