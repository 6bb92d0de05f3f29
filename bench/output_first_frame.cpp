// From MainPlay to the first displayed frame of a local H.264 clip, against the mpv command-line player's own start
// to its first frame on the same file. A timed scenario: it prints its figures and ignores benchmark flags.
#include "output_common.h"
#include <QTemporaryDir>

using namespace station;

namespace {

// mpv's own clock from its start to the first frame after loading, read by a small script it runs.
double mpvFirstFrameMs(const QString& clip, const QString& script, double* wallMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer wall;
    wall.start();
    p.start(bench::mpvProgram(), bench::mpvCommonArgs() + QStringList{QStringLiteral("--script=") + script,
                                                                    QStringLiteral("--geometry=1280x720+0+0"),
                                                                    // accept the software renderer of a machine without a GPU, as the station does
                                                                    QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw=yes"),
                                                                    QStringLiteral("--msg-level=all=no,firstframe=info"), clip});
    double own = -1;
    QByteArray out;
    while (p.waitForReadyRead(20000)) {
        out += p.readAll();
        const int at = out.indexOf("FIRSTFRAME ");
        if (at >= 0 && out.indexOf('\n', at) > 0) {
            *wallMs = double(wall.nsecsElapsed()) / 1e6;
            own = out.mid(at + 11, out.indexOf('\n', at) - at - 11).trimmed().toDouble() * 1000.0;
            break;
        }
    }
    p.waitForFinished(10000);
    if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished(2000);
    return own;
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    const QString clip = testing::MediaClips::get().clip(4, 1280, 720, 30);
    if (clip.isEmpty()) {
        std::printf("ffmpeg could not make the clip: nothing measured\n");
        return 0;
    }
    constexpr int kRuns = 5;

    std::vector<double> ours;
    double cold = 0;
    {
        bench::Station st(dir.path());
        auto& w = st.window();
        auto& player = *static_cast<MpvPlayer*>(w.Player.get());
        if (!player.drawsVideo()) {
            std::printf("no OpenGL on this display: nothing measured\n");
            return 0;
        }
        for (int i = 0; i <= kRuns; ++i) {
            bool shown = false;
            player.onFirstFrame = [&] { shown = true; };
            QElapsedTimer t;
            t.start();
            w.MainPlay(clip);
            if (!bench::runUntil([&] { return shown; }, 10000)) break;
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i > 0) ours.push_back(ms);   // the first run also opens the audio output and the decoders
            else cold = ms;
            bench::runUntil([] { return false; }, 300);
        }
    }

    std::vector<double> theirs, theirsWall;
    const QString script = dir.filePath(QStringLiteral("firstframe.lua"));
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("local start = mp.get_time()\n"
                "mp.register_event('playback-restart', function()\n"
                "  io.stdout:write('FIRSTFRAME ' .. (mp.get_time() - start) .. '\\n'); io.stdout:flush()\n"
                "  mp.command('quit')\n"
                "end)\n");
    }
    if (!bench::mpvProgram().isEmpty()) {
        for (int i = 0; i <= kRuns; ++i) {
            double wall = 0;
            const double own = mpvFirstFrameMs(clip, script, &wall);
            if (own < 0) break;
            if (i > 0) theirs.push_back(own), theirsWall.push_back(wall);
        }
    }

    std::printf("MainPlay to first displayed frame, 1280x720 H.264, median of %zu: %.1f ms (min %.1f, max %.1f)\n",
                ours.size(), bench::percentile(ours, 50), bench::percentile(ours, 0), bench::percentile(ours, 100));
    std::printf("  the window's first item (audio output opened on the way): %.1f ms\n", cold);
    if (theirs.empty()) {
        std::printf("mpv command-line player: not available, no ratio\n");
    } else {
        std::printf("mpv command line, from its start (scripts loaded) to first frame, median of %zu: %.1f ms (process start: %.1f ms)\n",
                    theirs.size(), bench::percentile(theirs, 50), bench::percentile(theirsWall, 50));
        std::printf("ratio station / mpv: %.2f (goal <= 1.2)\n",
                    bench::percentile(ours, 50) / std::max(1e-9, bench::percentile(theirs, 50)));
    }
    return 0;
}
