// The output window playing a 720p clip with the crawler strip scrolling a picture: processor time against the bare
// mpv command-line player on the same clip, and the intervals between the strip's painted frames. A timed scenario:
// it prints its figures and ignores benchmark flags.
#include "output_common.h"
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

using namespace station;

namespace {

// Records when the strip is painted (the picture or the strip behind it: a moved picture may be scrolled on the
// display and only the strip repainted) and where the picture stood. Paints of one update count once.
class PaintWatch : public QObject {
public:
    struct Frame { qint64 ns; int left; };
    std::vector<Frame> frames;
    QElapsedTimer clock;
    QWidget* picture = nullptr;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Paint) return false;
        const qint64 now = clock.nsecsElapsed();
        if (frames.empty() || now - frames.back().ns > 2000000) frames.push_back({now, picture->x()});
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    constexpr double kSeconds = 6;
    const QString clip = testing::MediaClips::get().clip(kSeconds, 1280, 720, 30);
    if (clip.isEmpty()) {
        std::printf("ffmpeg could not make the clip: nothing measured\n");
        return 0;
    }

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

    double ourCpu = 0, ourWall = 0;
    PaintWatch watch;
    {
        bench::Station st(dir.path());
        auto& w = st.window();
        auto& player = *static_cast<MpvPlayer*>(w.Player.get());
        CrawlHeaderHeight = QStringLiteral("600");
        CrawlSpeed = QStringLiteral("100");
        w.ViewAd({}, scroll, {}, {});
        // The next ad is the same picture again.
        outputhooks::hooks().crawlerNextAd = [&] { w.ViewAd({}, scroll, {}, {}); };
        bench::runUntil([] { return false; }, 300);
        bool ended = false;
        player.onMediaChange = [&] { ended = player.playState() == psMediaEnded; };
        const double cpu0 = bench::cpuSeconds(RUSAGE_SELF);
        QElapsedTimer wall;
        wall.start();
        watch.clock.start();
        watch.picture = w.Pic;
        w.Pic->installEventFilter(&watch);
        w.PicAd->installEventFilter(&watch);
        w.MainPlay(clip);
        bench::runUntil([&] { return ended; }, int(kSeconds * 1000) + 15000);
        ourWall = double(wall.nsecsElapsed()) / 1e9;
        ourCpu = bench::cpuSeconds(RUSAGE_SELF) - cpu0;
        w.Pic->removeEventFilter(&watch);
        w.PicAd->removeEventFilter(&watch);
        outputhooks::hooks() = {};
    }

    double mpvCpu = -1, mpvWall = 0;
    if (!bench::mpvProgram().isEmpty()) {
        const double cpu0 = bench::cpuSeconds(RUSAGE_CHILDREN);
        QProcess p;
        QElapsedTimer wall;
        wall.start();
        p.start(bench::mpvProgram(), bench::mpvCommonArgs() + QStringList{QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw=yes"),
                                                                        QStringLiteral("--geometry=1280x720+0+0"), clip});
        if (p.waitForFinished(int(kSeconds * 1000) + 30000) && p.exitStatus() == QProcess::NormalExit) {
            mpvWall = double(wall.nsecsElapsed()) / 1e9;
            mpvCpu = bench::cpuSeconds(RUSAGE_CHILDREN) - cpu0;
        }
    }

    std::printf("720p30 clip of %.0f s, full screen with the crawler scrolling: %.2f s of processor time in %.2f s\n",
                kSeconds, ourCpu, ourWall);
    if (mpvCpu > 0) {
        std::printf("bare mpv on the same clip: %.2f s of processor time in %.2f s\n", mpvCpu, mpvWall);
        std::printf("processor ratio station / mpv: %.2f (goal <= 1.5)\n", ourCpu / mpvCpu);
    } else {
        std::printf("mpv command-line player: not available, no ratio\n");
    }

    // Strip frames: the intervals between paints of the scrolling picture, and whether each moved it.
    std::vector<double> gaps;
    int still = 0;
    for (size_t i = 1; i < watch.frames.size(); ++i) {
        gaps.push_back(double(watch.frames[i].ns - watch.frames[i - 1].ns) / 1e6);
        if (watch.frames[i].left == watch.frames[i - 1].left) ++still;
    }
    std::printf("strip frames painted: %zu in %.2f s; interval p50 %.1f ms, p99 %.1f ms, max %.1f ms (goal p99 < 20 ms "
                "at 60 Hz); frames that did not move the picture: %d\n",
                watch.frames.size(), ourWall, bench::percentile(gaps, 50), bench::percentile(gaps, 99),
                bench::percentile(gaps, 100), still);
    return 0;
}
