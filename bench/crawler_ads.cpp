// The output window playing a 720p clip with the crawler strip scrolling an ad of the rotation (a header movie and
// two end movies): processor time of the whole process tree (the movie player's page runs in processes of its own)
// against bare mpv on the same clip, over the same length of time, and the strip's smoothness read from the screen
// by a sampler on a display connection of its own. A timed scenario: it prints its figures and ignores flags.
#include "proc_tree.h"
#include "ads/frmAdSett.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "movie/swf_fixtures.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/real/real_platform.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace station;

namespace {

constexpr int kMeasureMs = 8000;


void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5))];
}

// Reads one row of the screen as fast as the server answers and notes when the red block's place changes.
struct ScreenSampler {
    std::atomic<bool> stop{false};
    std::vector<std::pair<double, int>> changes;   // (ms, x of the block)
    int samples = 0;
    void run(int y, int width)
    {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        QElapsedTimer t;
        t.start();
        int last = -2;
        while (!stop) {
            XImage* img = XGetImage(d, DefaultRootWindow(d), 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
            if (!img) break;
            int x = -1;
            for (int i = 0; i < width && x < 0; ++i) {
                const unsigned long p = XGetPixel(img, i, 0);
                if (((p >> 16) & 0xff) > 170 && ((p >> 8) & 0xff) < 90 && (p & 0xff) < 90) x = i;
            }
            XDestroyImage(img);
            ++samples;
            if (x != last) changes.push_back({double(t.nsecsElapsed()) / 1e6, x}), last = x;
        }
        XCloseDisplay(d);
    }
};

void makeAd(const QString& folder)
{
    QDir().mkpath(folder);
    testing::TestMovie header;
    header.size = QSize(1280, 40);
    header.boxRect = QRectF(0, 0, 1280, 40);
    header.box = QColor(0, 120, 200);
    header.movingBox = true;
    header.frames = 25;
    header.save(folder + QStringLiteral("/header.swf"));
    testing::TestMovie end;
    end.size = QSize(90, 90);
    end.movingBox = true;
    end.save(folder + QStringLiteral("/left.swf"));
    end.save(folder + QStringLiteral("/right.swf"));
    // White band with red blocks every 600 pixels: one is always on the strip.
    QImage band(3600, 50, QImage::Format_RGB32);
    band.fill(Qt::white);
    QPainter p(&band);
    for (int x = 300; x < band.width(); x += 600) p.fillRect(x, 0, 60, 50, QColor(230, 0, 0));
    p.end();
    band.save(folder + QStringLiteral("/scorl.jpg"), "JPG", 95);
    QFile info(folder + QStringLiteral("/adinfo.ini"));
    if (info.open(QIODevice::WriteOnly))
        info.write("[Info]\r\nActive=1\r\nHeader=header.swf\r\nLeft=left.swf\r\nRight=right.swf\r\n"
                   "[Settings]\r\nSpeed=60\r\nHeaderHeight=600\r\nSideWidth=1350\r\nAdTop=0\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("crawler ads: no X display, nothing measured\n");
        return 0;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    const QString clip = testing::MediaClips::get().clip(30, 1280, 720, 30);
    if (clip.isEmpty()) {
        std::printf("crawler ads: ffmpeg could not make the clip, nothing measured\n");
        return 0;
    }
    makeAd(dir.filePath(QStringLiteral("Ads/Bench")));

    double ours = -1, p99 = 0, p50 = 0;
    int samples = 0, intervals = 0, slow = 0, backwards = 0;
    {
        auto pf = createRealPlatform();
        pf->setAppPath(dir.path());
        Platform::install(pf.get());
        resetCrawlerValues();
        frmPlayer& out = Forms::get<frmPlayer>();
        out.show();
        runFor(500);
        out.MainPlay(clip);
        OpenSettings();
        Forms::get<frmAdSett>();
        runFor(4000);   // the movies' page starts and the clip settles
        const double cpu0 = bench::treeCpuSeconds(getpid());
        runFor(kMeasureMs);
        ours = bench::treeCpuSeconds(getpid()) - cpu0;

        // Smoothness: the picture row of the strip, read from the screen.
        const QPoint top = out.PicAd->mapToGlobal(QPoint(0, 0));
        ScreenSampler sampler;
        std::thread t([&] { sampler.run(top.y() + 40 + 25, out.width()); });
        runFor(3000);
        sampler.stop = true;
        t.join();
        std::vector<double> gaps;
        for (size_t i = 1; i < sampler.changes.size(); ++i) {
            gaps.push_back(sampler.changes[i].first - sampler.changes[i - 1].first);
            if (sampler.changes[i].second > sampler.changes[i - 1].second) ++backwards;   // a block came in
        }
        samples = sampler.samples;
        intervals = int(gaps.size());
        p50 = percentile(gaps, 50);
        p99 = percentile(gaps, 99);
        slow = int(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 20; }));
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }

    double mpv = -1;
    const QString mpvPath = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (!mpvPath.isEmpty()) {
        QProcess p;
        p.start(mpvPath, {QStringLiteral("--no-config"), QStringLiteral("--ao=pulse,alsa,null"),
                          QStringLiteral("--audio-fallback-to-null=yes"), QStringLiteral("--hwdec=no"),
                          QStringLiteral("--osc=no"), QStringLiteral("--really-quiet"), QStringLiteral("--vo=gpu"),
                          QStringLiteral("--gpu-sw=yes"), QStringLiteral("--geometry=1280x720+0+0"), clip});
        if (p.waitForStarted(5000)) {
            runFor(4500);   // warm, as the station was
            const pid_t pid = pid_t(p.processId());
            const double cpu0 = bench::treeCpuSeconds(pid);
            runFor(kMeasureMs);
            mpv = bench::treeCpuSeconds(pid) - cpu0;
            p.kill();
            p.waitForFinished(5000);
        }
    }

    std::printf("crawler ads: 720p30 clip with the strip scrolling a header movie and two end movies, %.0f s:\n",
                kMeasureMs / 1000.0);
    std::printf("  station process tree %.2f s of processor time", ours);
    if (mpv > 0) std::printf(", bare mpv %.2f s; ratio %.2f (goal <= 1.5)\n", mpv, ours / mpv);
    else std::printf("; mpv not available, no ratio\n");
    std::printf("  strip read from the screen: %d samples, %d moves, interval p50 %.1f ms, p99 %.1f ms (goal p99 < 20 ms),"
                " %d intervals over 20 ms, %d where a new block came in\n",
                samples, intervals, p50, p99, slow, backwards);
    return 0;
}
