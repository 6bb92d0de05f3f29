// Timed scenario: what the movie-ad rotation's step costs while the ad plays. Prints figures, asserts nothing.
//   one step (frame counters read, caption compared, end test) over a playing movie, in nanoseconds
//   CPU of the program and its page processes with a 25 fps ad playing, rotation stopped and running
//   how long 4 s and 6 s ads stay on air through the real movie control with every core kept busy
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
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <memory>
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

// How long short ads stay on air through the real movie control, while busy processes keep every core loaded (the
// page then fetches the counters late). Each ad's time from hand-over to hand-over beside its own length; the first
// of each run includes the page's first load.
void shortAdsOnAir(const QString& folder)
{
    struct Ad {
        const char* name;
        int frames;
    } ads[] = {{"four.swf", 48}, {"six.swf", 72}};   // 4 s and 6 s at 12 fps
    QDir().mkpath(folder);
    for (const Ad& a : ads) {
        station::testing::TestMovie m;
        m.frames = a.frames;
        m.fps = 12;
        m.size = {320, 180};
        m.movingBox = true;
        m.save(folder + QLatin1Char('/') + QString::fromLatin1(a.name));
    }
    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < QThread::idealThreadCount(); ++i) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    QWidget window;
    window.setGeometry(0, 0, 320, 180);
    window.show();
    QtClock clock;
    RealMovie movie(&window, clock);
    movie.view()->setGeometry(window.rect());
    std::vector<std::pair<QString, qint64>> handed;
    AdRotation rotation{AdRotation::Context{clock, [&]() -> MovieControl* { return &movie; },
                                            [&](const QString& p) {
                                                movie.setMovie(p);
                                                handed.emplace_back(p.section(QLatin1Char('/'), -1),
                                                                    clock.elapsedMicros());
                                            },
                                            {}, {}}};
    rotation.File.SetPath(folder);
    rotation.setRunning(true);
    pump(45000);
    rotation.setRunning(false);
    for (auto& b : busy) {
        b->kill();
        b->waitForFinished(2000);
    }
    std::printf("short ads on air, every core kept busy by %d other processes (ad: seconds on air, goal its length):\n",
                int(busy.size()));
    for (size_t i = 0; i + 1 < handed.size(); ++i)
        std::printf("  %-9s %.2f s%s\n", qPrintable(handed[i].first), (handed[i + 1].second - handed[i].second) / 1e6,
                    i < 1 ? " (with the page's first load)" : "");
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
    shortAdsOnAir(dir.filePath("Short"));
    return 0;
}
