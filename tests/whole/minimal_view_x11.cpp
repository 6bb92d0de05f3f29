// The movie page's yardstick (bench/movie_page.sh measures the station's movie page against it): the minimal web view
// must play its movie on the machines the benchmarks run on, root without a sandbox among them, with nothing set in
// its environment for the browser engine: a yardstick that shows nothing makes any page look cheap.
#include "../../bench/screen_sampler.h"
#include "../movie/swf_fixtures.h"
#include "support/missing.h"
#include "support/wait.h"
#include "whole_station.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace station::testing::whole;
using namespace std::chrono_literals;

TEST(MinimalMovieView, PlaysItsMovieWithNothingSetForTheEngine)
{
    const QString view = buildDir() + "/bench/minimal-movie-view";
    if (!QFileInfo(view).isExecutable()) STATION_MISSING("the benchmarks' minimal-movie-view (STATION_BENCH=ON)");
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) STATION_MISSING("an X display");
    QTemporaryDir dir;
    TestMovie movie;   // a red box in the middle of a white stage of 200 x 100
    const QString swf = movie.save(dir.path() + "/box.swf");
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(view, {buildDir() + "/ruffle", swf, "100", "100", "200", "100"});
    ASSERT_TRUE(p.waitForStarted());
    station::bench::Look look;
    auto red = [](std::uint32_t px) {
        return station::bench::red(px) > 190 && station::bench::green(px) < 70 && station::bench::blue(px) < 70;
    };
    auto movieShown = [&] { return station::bench::lookAt(dpy, {185, 135, 30, 30}, look) && look.share(red) > 0.9; };
    // Cold, a busy machine takes its time to bring the engine up (49 s seen under heavy load); an ended view ends the
    // wait at once.
    waitFor([&] { return p.state() != QProcess::Running || movieShown(); }, 120s);
    const bool ended = p.state() != QProcess::Running;
    const bool shown = !ended && movieShown();
    const QByteArray out = p.readAll();
    p.kill();
    p.waitForFinished();
    XCloseDisplay(dpy);
    EXPECT_FALSE(ended) << "the view ended: " << out.data();
    EXPECT_TRUE(shown) << "no movie where the view plays it: " << out.data();
}
