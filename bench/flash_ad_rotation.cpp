// Timed scenario: what the movie-ad rotation's step costs while the ad plays. Prints figures, asserts nothing.
//   one step (frame counters read, caption compared, end test) over a playing movie, in nanoseconds
//   CPU of the program and its page processes with a 25 fps ad playing, rotation stopped and running
// The step reads the movie control's cached counters: it must not ask the movie's page anything, so running it 64
// times a second must cost nothing measurable beside the movie. Accepts and ignores --benchmark_* options.
#include "output_common.h"
#include "proc_tree.h"
#include "../tests/movie/swf_fixtures.h"
#include "overlays/flash_ad_rotation.h"
#include "platform/movie/movie_real.h"
#include "platform/qt/qt_clock.h"
#include "platform/web/web_engine_setup.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace station;

namespace {

// The event loop runs for ms.
void pump(int ms) { bench::runUntil([] { return false; }, ms); }

// Percent of one core used by the program and its page processes over ms of running.
double cpuPercent(int ms)
{
    pump(500);
    const std::vector<qint64> pids = bench::treePids(getpid());
    const double c0 = bench::cpuSeconds(pids);
    QElapsedTimer t;
    t.start();
    pump(ms);
    return 100.0 * (bench::cpuSeconds(pids) - c0) / (t.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("no X display: nothing measured\n");
        return 0;
    }
    setupWebEngine();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Cars"));

    // One long ad (an hour at 25 fps), so that the rotation never moves on while it is measured.
    station::testing::TestMovie ad;
    ad.frames = 25 * 3600;
    ad.fps = 25;
    ad.size = {320, 240};
    ad.movingBox = false;
    ad.save(dir.filePath("Cars/long.swf"));

    QWidget window;
    window.setGeometry(0, 0, 320, 240);
    window.show();
    QtClock clock;
    RealMovie movie(&window, clock);
    movie.view()->setGeometry(window.rect());
    QString caption;
    AdRotation rotation{AdRotation::Context{clock, [&]() -> MovieControl* { return &movie; },
                                            [&](const QString& p) { movie.setMovie(p); },
                                            [&](const QString& c) { caption = c; }, {}}};
    rotation.File.SetPath(dir.filePath("Cars"));
    rotation.TimerFlash_Timer();   // selects and loads the ad
    if (!bench::runUntil([&] { return movie.reported(); }, 60000)) {
        std::printf("the ad never played: nothing measured\n");
        return 0;
    }

    constexpr int kSteps = 200000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kSteps; ++i) rotation.TimerFlash_Timer();
    const double ns = double(t.nsecsElapsed()) / kSteps;
    std::printf("rotation step over a playing ad: %.0f ns (goal: under 2000 ns, no page round trip)\n", ns);
    std::printf("  64 steps a second: %.4f %% of one core\n", ns * 64 / 1e9 * 100);

    const double stopped = cpuPercent(5000);
    rotation.setRunning(true);
    const double running = cpuPercent(5000);
    rotation.setRunning(false);
    std::printf("one 25 fps ad playing, rotation stopped: CPU %.1f %% of one core\n", stopped);
    std::printf("one 25 fps ad playing, rotation running: CPU %.1f %% of one core (goal: the same within noise, "
                "+%.1f %%)\n",
                running, running - stopped);
    std::printf("ads loaded while measured: %d (goal 1)\n", rotation.loads());
    return 0;
}
