// Processor time of the output window playing a programme full screen, against the bare mpv player showing the same
// clip with each of its video outputs, and the steps of the crawler strip as they reach the screen. Both sides are
// measured the same way: a warm player is handed the clip, and the processor time of its whole process tree is read
// over the same seconds from that moment; dropped frames are counted on both sides. A timed scenario: it prints its
// figures and ignores benchmark flags.
#include "output_common.h"
#include "screen_sampler.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

using namespace station;

namespace {

constexpr int kWindowMs = 3000;      // the processor time is read over this long from handing over the clip
constexpr int kStripMs = 2500;       // the strip's steps are sampled this long afterwards

struct Figure {
    double cpu = -1;          // seconds over the window
    qint64 dropped = 0;
};

void printFigure(const char* what, const Figure& f)
{
    if (f.cpu < 0) {
        std::printf("  %-44s not available\n", what);
        return;
    }
    std::printf("  %-44s %5.2f s = %4.0f %% of a core, %lld frames dropped\n", what, f.cpu,
                100.0 * f.cpu / (kWindowMs / 1000.0), static_cast<long long>(f.dropped));
}

// The bare mpv with one video output, warm, handed the clip.
Figure bareMpv(const QString& vo, const QString& clip, const QRect& screen, const QString& folder)
{
    Figure f;
    bench::WarmMpv mpv(vo, screen, folder);
    if (!mpv.ok()) return f;
    mpv.load(bench::solidColour("black", screen, 0.2));
    if (!mpv.waitEvent(QStringLiteral("playback-restart"), 5000)) return f;
    QThread::msleep(300);
    if (!mpv.command({QStringLiteral("get_property"), QStringLiteral("vo-configured")}).toBool()) return f;   // no such output here
    const qint64 dropped = mpv.framesDropped();
    mpv.forgetEvents();
    const double cpu0 = bench::treeCpuSeconds(mpv.pid());
    mpv.load(clip);
    QThread::msleep(kWindowMs);
    f.cpu = bench::treeCpuSeconds(mpv.pid()) - cpu0;
    f.dropped = mpv.framesDropped() - dropped;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    auto& clips = testing::MediaClips::get();
    const QString clip720 = clips.clip(6, 1280, 720, 25);
    const QString clip1080 = clips.clip(4, 1920, 1080, 25);
    if (clip720.isEmpty() || clip1080.isEmpty()) {
        std::printf("ffmpeg could not make the clips: nothing measured\n");
        return 0;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QString vo = MpvPlayer::videoOutput();

    // The crawler: a 2400 x 60 px picture under a 40 px header, at the speed of 100 twips a tick.
    QImage picture(2400, 60, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        for (int x = 0; x < picture.width(); x += 120) {
            p.fillRect(x, 0, 60, 60, QColor(200, 30, 30));
            p.fillRect(x + 60, 0, 60, 60, QColor(240, 220, 40));
        }
    }
    const QString scroll = dir.filePath(QStringLiteral("scorl.png"));
    picture.save(scroll);

    Figure ours720, ours1080, oursStrip;
    std::vector<double> stripSteps;
    {
        bench::Station st(dir.path());
        auto& w = st.window();
        auto& player = *static_cast<MpvPlayer*>(w.Player.get());
        if (!player.drawsVideo()) {
            std::printf("no window system to draw into: nothing measured\n");
            return 0;
        }
        w.MainPlay(bench::solidColour("black", screen, 0.2));   // opens the decoders and the outputs
        bench::runUntil([&] { return player.firstFrameShown(); }, 5000);
        bench::runUntil([] { return false; }, 300);
        auto measure = [&](const QString& clip) {
            Figure f;
            const qint64 dropped = player.framesDropped();
            const double cpu0 = bench::treeCpuSeconds(getpid());
            w.MainPlay(clip);
            bench::idle(kWindowMs);
            f.cpu = bench::treeCpuSeconds(getpid()) - cpu0;
            f.dropped = player.framesDropped() - dropped;
            return f;
        };
        ours720 = measure(clip720);
        ours1080 = measure(clip1080);

        CrawlHeaderHeight = QStringLiteral("600");
        CrawlSpeed = QStringLiteral("100");
        w.ViewAd({}, scroll, {}, {});
        outputhooks::hooks().crawlerNextAd = [&] { w.ViewAd({}, scroll, {}, {}); };   // the same picture again
        bench::runUntil([] { return false; }, 300);
        oursStrip = measure(clip720);
        // The strip's steps as they reach the screen: a row of pixels across it, looked at about every millisecond.
        bench::ScreenSampler strip(QRect(0, screen.height() - 20, screen.width(), 1));
        strip.recordChanges();
        bench::idle(kStripMs);
        strip.stop();
        const std::vector<std::int64_t> changes = strip.changes();
        for (size_t i = 1; i < changes.size(); ++i) stripSteps.push_back(double(changes[i] - changes[i - 1]) / 1e6);
        outputhooks::hooks() = {};
    }

    std::vector<std::pair<QString, Figure>> bare720;
    Figure bare1080;
    QString cheapest;
    if (!bench::mpvProgram().isEmpty()) {
        for (const char* one : {"x11", "xv", "gpu"}) {
            const QString name = QString::fromLatin1(one);
            bare720.emplace_back(name, bareMpv(name, clip720, screen, dir.path()));
            const Figure& f = bare720.back().second;
            if (f.cpu >= 0 && (cheapest.isEmpty() || f.cpu < std::find_if(bare720.begin(), bare720.end(), [&](auto& b) {
                                                                     return b.first == cheapest;
                                                                 })->second.cpu))
                cheapest = name;
        }
        if (!cheapest.isEmpty()) bare1080 = bareMpv(cheapest, clip1080, screen, dir.path());
    }

    std::printf("processor time over the first %.1f s of a 25 fps clip, full screen %dx%d (the station's video "
                "output: %s):\n", kWindowMs / 1000.0, screen.width(), screen.height(), qPrintable(vo));
    printFigure("station, 1280x720", ours720);
    printFigure("station, 1280x720 with the crawler scrolling", oursStrip);
    printFigure("station, 1920x1080", ours1080);
    for (const auto& [name, f] : bare720) printFigure(qPrintable(QStringLiteral("bare mpv --vo=%1, 1280x720").arg(name)), f);
    if (cheapest.isEmpty()) {
        std::printf("  mpv command-line player: not available, no ratio\n");
    } else {
        printFigure(qPrintable(QStringLiteral("bare mpv --vo=%1, 1920x1080").arg(cheapest)), bare1080);
        const Figure& c720 = std::find_if(bare720.begin(), bare720.end(), [&](auto& b) { return b.first == cheapest; })->second;
        std::printf("  ratio station / cheapest bare mpv (--vo=%s): 720p %.2f, 1080p %.2f (goal <= 1.2); "
                    "720p with the crawler %.2f\n",
                    qPrintable(cheapest), ours720.cpu / c720.cpu, bare1080.cpu > 0 ? ours1080.cpu / bare1080.cpu : 0.0,
                    oursStrip.cpu / c720.cpu);
    }
    std::printf("crawler steps reaching the screen: %zu in %.1f s; interval p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                stripSteps.size() + (stripSteps.empty() ? 0 : 1), kStripMs / 1000.0, bench::percentile(stripSteps, 50),
                bench::percentile(stripSteps, 99), bench::percentile(stripSteps, 100));
    return 0;
}
