// "Start broadcast" of an online TV channel to the first frame of the stream on the output window, against a warm
// mpv (already running, idle) opening the same stream: a local HLS stream served over HTTP from 127.0.0.1. A timed
// scenario: it prints its figures with the goal beside them and ignores benchmark flags.
#include "core/output/frmPlayer.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/real/real_platform.h"
#include "webfeed/frmOnline.h"
#include "webfeed/online_server.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>

using namespace station;

namespace {

// Checks cond before each round, so a condition that already holds returns true at once without
// running any events. Between checks a fresh event loop runs for about 2 ms, so timers, sockets
// and process output are handled. Returns false once more than ms have passed with cond still
// false.
bool runUntil(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Takes the vector by value, so sorting leaves the caller's copy alone. An empty vector gives 0.
// For an even count it returns the upper of the two middle values: {3,1,4,2} sorts to {1,2,3,4},
// and index 4/2 = 2 gives 3.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ffmpeg writes a six-second 1280x720, 30 fps test picture with a 440 Hz tone into folder as
// one-second HLS segments. A keyframe comes every 30 frames, one per segment, and list size 0
// keeps every segment in the playlist. True only if ffmpeg ends within 60 s with exit code 0.
bool makeHls(const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=1280x720:rate=30:duration=6"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=6"),
             QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("30"),
             QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("hls"),
             QStringLiteral("-hls_time"), QStringLiteral("1"), QStringLiteral("-hls_list_size"), QStringLiteral("0"),
             QStringLiteral("stream.m3u8")});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A warm mpv: started idle once, then asked through its IPC socket to open the stream; a small script prints the
// time from the start of each file to its first frame.
std::vector<double> warmMpv(const QString& url, const QString& dir, int runs)
{
    std::vector<double> out;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    // Without mpv the result stays empty, and main then prints no ratio.
    if (mpv.isEmpty()) return out;
    const QString script = dir + QStringLiteral("/firstframe.lua"), sock = dir + QStringLiteral("/mpv.sock");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return out;
    // The script notes the time at start-file and, at playback-restart, prints the seconds since
    // then after FIRSTFRAME. It flushes so the line reaches the pipe at once.
    f.write("local t = 0\n"
            "mp.register_event('start-file', function() t = mp.get_time() end)\n"
            "mp.register_event('playback-restart', function()\n"
            "  io.stdout:write('FIRSTFRAME ' .. (mp.get_time() - t) .. '\\n'); io.stdout:flush() end)\n");
    f.close();
    QProcess p;
    p.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--idle=yes"), QStringLiteral("--force-window=yes"),
                  QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw=yes"), QStringLiteral("--hwdec=no"),
                  QStringLiteral("--ao=pulse,alsa,null"), QStringLiteral("--audio-fallback-to-null=yes"),
                  QStringLiteral("--geometry=1280x720+0+0"), QStringLiteral("--msg-level=all=no"),
                  QStringLiteral("--input-ipc-server=") + sock, QStringLiteral("--script=") + script});
    QLocalSocket s;
    // The socket exists only once mpv is up, so connecting is retried for up to 5 s. If it never
    // connects, the loop below does not run and nothing is returned.
    runUntil([&] { s.connectToServer(sock); return s.waitForConnected(50); }, 5000);
    QByteArray buf;
    // Runs runs+1 loads, because the first one is not kept.
    for (int i = 0; i <= runs && s.state() == QLocalSocket::ConnectedState; ++i) {
        s.write("{\"command\":[\"loadfile\",\"" + url.toUtf8() + "\",\"replace\"]}\n");
        s.flush();
        double ms = -1;
        // Output piles up in buf across reads, and a report counts only once its newline has
        // arrived. 11 is the length of "FIRSTFRAME ", and "0.084" becomes 84 ms. The buffer is cut
        // past that line so the next run cannot read it again.
        runUntil([&] {
            buf += p.readAllStandardOutput();
            const int at = buf.indexOf("FIRSTFRAME ");
            if (at < 0 || buf.indexOf('\n', at) < 0) return false;
            ms = buf.mid(at + 11, buf.indexOf('\n', at) - at - 11).trimmed().toDouble() * 1000.0;
            buf = buf.mid(buf.indexOf('\n', at) + 1);
            return true;
        }, 10000);
        // A run with no report within 10 s ends the measuring, keeping the runs already made.
        if (ms < 0) break;
        if (i > 0) out.push_back(ms);   // the first opens the decoders and the audio output
        // Each run stops the file and waits 300 ms, so the next loadfile starts from an idle
        // player.
        s.write("{\"command\":[\"stop\"]}\n");
        s.flush();
        runUntil([] { return false; }, 300);
    }
    p.kill();
    p.waitForFinished(3000);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // With no display it says so and exits with 0.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("online first frame: no X display, nothing measured\n");
        return 0;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Three folders: the served stream, the station's own folder, and scratch space for mpv's
    // script and socket.
    QTemporaryDir streams, station, scratch;
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || !makeHls(streams.path())) {
        std::printf("online first frame: ffmpeg could not make the stream, nothing measured\n");
        return 0;
    }
    testing::OnlineServer server(streams.path());
    if (!server.start()) {
        std::printf("online first frame: no local server, nothing measured\n");
        return 0;
    }
    const QString url = server.url(QStringLiteral("stream.m3u8"));
    constexpr int kRuns = 5;

    std::vector<double> ours;
    double cold = -1;
    {
        auto pf = createRealPlatform();
        pf->setAppPath(station.path());
        Platform::install(pf.get());
        QDir(station.path()).mkpath(QStringLiteral("OnlineChannel"));
        OpenTVList();
        IniTV().WriteValue(QStringLiteral("Bench"), QStringLiteral("Local HLS"), url);
        auto& out = Forms::get<frmPlayer>();
        out.show();
        auto& online = *static_cast<MpvPlayer*>(out.PlayerOnline.get());
        auto& d = Forms::get<frmOnlineTV>();
        // Each selection is made by setting the current row and then calling the form's click
        // handler directly.
        d.ListType->setCurrentRow(0);
        d.ListType_Click();
        d.ListChannel->setCurrentRow(0);
        d.ListChannel_Click();
        runUntil([] { return false; }, 500);
        // Without video drawing the station side measures nothing but mpv is still measured. ours
        // stays empty, so no ratio is printed.
        if (!online.drawsVideo()) {
            std::printf("online first frame: no OpenGL on this display, nothing measured\n");
        } else {
            // Makes kRuns+1 starts. The first is kept apart as cold, and onFirstFrame is replaced
            // each run so it sets that run's own flag.
            for (int i = 0; i <= kRuns; ++i) {
                bool shown = false;
                online.onFirstFrame = [&] { shown = true; };
                QElapsedTimer t;
                t.start();
                d.ThemedButton5_Click();
                // No frame within 10 s ends the station's runs.
                if (!runUntil([&] { return shown; }, 10000)) break;
                const double ms = double(t.nsecsElapsed()) / 1e6;
                if (i > 0) ours.push_back(ms);
                else cold = ms;
                d.ThemedButton6_Click();
                runUntil([] { return false; }, 300);
            }
        }
        Forms::unloadAll();
        Platform::install(nullptr);
    }
    const std::vector<double> theirs = warmMpv(url, scratch.path(), kRuns);

    // cold stays -1 when not even the first start showed a frame.
    std::printf("Start broadcast to the first stream frame, local HLS 1280x720 over HTTP, median of %zu: %.1f ms "
                "(first start %.1f ms)\n", ours.size(), median(ours), cold);
    if (theirs.empty()) {
        std::printf("warm mpv: not available, no ratio\n");
    } else {
        std::printf("warm mpv, loadfile to first frame of the same stream, median of %zu: %.1f ms\n", theirs.size(),
                    median(theirs));
        if (!ours.empty())
            std::printf("ratio station / warm mpv: %.2f (goal <= 1.2)\n", median(ours) / std::max(1e-9, median(theirs)));
    }
    return 0;
}
