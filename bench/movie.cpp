// Timed scenario: what the movie control costs with software rendering. Prints figures, asserts nothing.
//   first frame, cold (web engine and page start) and warm (another movie, another window)
//   CPU of one window with one 25 fps movie, and with five, the page's own processes included
//   the whole-movie check of a large movie
//   resident memory of the program and its page processes; page processes of two windows; a renewal for memory
// Accepts and ignores --benchmark_* options.
#include "output_common.h"
#include "proc_tree.h"
#include "../tests/movie/swf_fixtures.h"
#include "platform/movie/movie_real.h"
#include "platform/movie/swf_check.h"
#include "platform/web/web_engine_setup.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace station;

namespace {

// The event loop runs for ms.
void pump(int ms) { bench::runUntil([] { return false; }, ms); }

// ms from setting the movie to its first frame report.
double firstFrame(RealMovie& m, const QString& path)
{
    QElapsedTimer t;
    t.start();
    m.setMovie(path);
    if (!bench::runUntil([&] { return m.reported(); }, 60000)) return -1;
    return t.nsecsElapsed() / 1e6;
}

double cpuPercent(int ms)
{
    pump(500);   // settle
    double c0 = bench::treeCpuSeconds(getpid()), s0 = bench::cpuSeconds({getpid()});
    QElapsedTimer t;
    t.start();
    pump(ms);
    double wall = t.nsecsElapsed() / 1e9, self = bench::cpuSeconds({getpid()}) - s0;
    double all = bench::treeCpuSeconds(getpid()) - c0;
    std::printf("  (program %.1f %%, page processes %.1f %%)\n", 100 * self / wall, 100 * (all - self) / wall);
    return 100.0 * all / wall;
}

} // namespace

int main(int argc, char** argv)
{
    setupWebEngine();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;

    station::testing::TestMovie logo;   // a logo-like movie: 25 fps, a box moving across the stage
    logo.frames = 100;
    logo.fps = 25;
    logo.size = {320, 240};
    logo.boxRect = {20, 95, 50, 50};
    logo.movingBox = true;
    QString path = logo.save(dir.filePath("logo.swf"));
    for (int i = 1; i < 5; ++i) QFile::copy(path, dir.filePath(QStringLiteral("logo%1.swf").arg(i)));

    {
        // The whole-movie check before a movie reaches the player, on a large packed movie: first time, and again.
        swf::Writer big(8, {320, 240}, 25);
        QByteArray noise(20 * 1024 * 1024, '\0');
        quint32 x = 1;
        for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);   // hardly packs
        big.tag(777, noise);
        big.showFrame();
        QFile f(dir.filePath("big.swf"));
        if (f.open(QIODevice::WriteOnly)) f.write(big.finish(swf::Packing::Zlib));
        f.close();
        SwfInfo info = readSwfInfoFile(f.fileName());
        QElapsedTimer t;
        t.start();
        const QString why = checkSwfFile(f.fileName(), info);
        const double first = t.nsecsElapsed() / 1e6;
        t.restart();
        checkSwfFile(f.fileName(), info);
        std::printf("whole-movie check of a 20 MB packed movie: %.0f ms, again (unchanged) %.2f ms%s\n", first,
                    t.nsecsElapsed() / 1e6, why.isEmpty() ? "" : " (refused!)");
    }

    QWidget one;
    one.setGeometry(0, 0, 320, 240);
    one.show();
    auto m = std::make_unique<RealMovie>(&one);
    m->view()->setGeometry(one.rect());
    double cold = firstFrame(*m, path);
    std::printf("movie first frame cold (engine and page start): %.0f ms\n", cold);
    std::printf("one 25 fps movie, one window: CPU %.1f %% of one core (goal <= 25 %%)\n", cpuPercent(5000));
    std::printf("resident memory, one window with one movie: %.0f MiB\n", bench::rssMiB(bench::treePids(getpid())));

    QWidget five;
    five.setGeometry(330, 0, 640, 480);
    five.show();
    std::vector<std::unique_ptr<RealMovie>> movies;
    double warmNewWindow = 0;
    for (int i = 0; i < 5; ++i) {
        auto c = std::make_unique<RealMovie>(&five);
        c->view()->setGeometry((i % 3) * 210, (i / 3) * 240, 200, 150);
        double ms = firstFrame(*c, i == 0 ? path : dir.filePath(QStringLiteral("logo%1.swf").arg(i)));
        if (i == 0) warmNewWindow = ms;
        else if (i == 1) std::printf("movie first frame warm (same page): %.0f ms\n", ms);
        movies.push_back(std::move(c));
    }
    std::printf("movie first frame warm (new window, new page): %.0f ms\n", warmNewWindow);
    m.reset();
    one.hide();
    std::printf("five 25 fps movies, one window: CPU %.1f %% of one core (goal <= 40 %%)\n", cpuPercent(5000));
    std::printf("resident memory, with the five-movie window: %.0f MiB\n", bench::rssMiB(bench::treePids(getpid())));

    // The pages of all windows share one process of the engine.
    auto pidOf = [](RealMovie& c) { return c.page() ? c.page()->webView()->page()->renderProcessPid() : 0; };
    one.show();
    auto again = std::make_unique<RealMovie>(&one);
    again->view()->setGeometry(one.rect());
    firstFrame(*again, path);
    std::printf("page processes of two windows' pages: %s\n", pidOf(*again) == pidOf(*movies[0]) ? "one, shared" : "two");
    std::printf("resident memory, two windows with six movies: %.0f MiB (proportional %.0f MiB)\n",
                bench::rssMiB(bench::treePids(getpid())), bench::pssMiB(bench::treePids(getpid())));

    // A renewal for memory: every page moves to a fresh process, the old one goes once the new pages play.
    MoviePage::settlingMs = 0;
    MoviePage::growthAllowedKb = -1024 * 1024;
    firstFrame(*movies[0], dir.filePath(QStringLiteral("logo1.swf")));
    const qint64 oldPid = pidOf(*movies[0]);
    QElapsedTimer renewal;
    renewal.start();
    movies[0]->setMovie(path);
    const bool tookOver = bench::runUntil([&] { return !movies[0]->page()->renewing() && !again->page()->renewing(); }, 60000);
    const double takeOverMs = renewal.nsecsElapsed() / 1e6;
    bench::runUntil([&] { return ::kill(pid_t(oldPid), 0) != 0; }, 20000);
    std::printf("renewal: new pages took over after %.0f ms%s, old process gone after %.0f ms\n", takeOverMs,
                tookOver ? "" : " (timed out)", renewal.nsecsElapsed() / 1e6);
    std::printf("resident memory after the renewal: %.0f MiB (proportional %.0f MiB)\n",
                bench::rssMiB(bench::treePids(getpid())), bench::pssMiB(bench::treePids(getpid())));

    // The shared process crashes: every page starts again in a new one.
    QElapsedTimer crash;
    crash.start();
    ::kill(pid_t(pidOf(*movies[0])), SIGKILL);
    bench::runUntil([&] { return !movies[0]->reported(); }, 20000);
    const bool back = bench::runUntil(
        [&] { return std::all_of(movies.begin(), movies.end(), [](auto& c) { return c->reported(); }) && again->reported(); },
        60000);
    std::printf("crashed process: every movie of both windows playing again after %.0f ms%s\n", crash.nsecsElapsed() / 1e6,
                back ? "" : " (timed out)");
    again.reset();

    QElapsedTimer reads;
    reads.start();
    long long sum = 0;
    for (int i = 0; i < 1000000; ++i) sum += movies[i % 5]->currentFrame() + movies[i % 5]->totalFrames();
    std::printf("frame counter read (cached): %.1f ns (checksum %lld)\n", reads.nsecsElapsed() / 1e6, sum % 7);
    movies.clear();
    return 0;
}
