// Start-up to the first frame of the resumed programme: the splash is shown, 2 s later the control window loads,
// applies Settings.ini and the playlist manager resumes the last programme on the output window; the clock stops
// when the output has drawn that programme's first frame. A timed scenario on the X display: it prints its figures
// and ignores benchmark flags.
#include "core/frmLoad.h"
#include "platform/real/real_platform.h"
#include "core/frmMid.h"
#include "core/output/frmPlayer.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include "platform/web/web_engine_setup.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

using namespace station;

namespace {

bool write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

struct Run {
    double handOverMs = -1, firstFrameMs = -1;
};

Run startOnce(const QString& station)
{
    Run r;
    auto platform = createRealPlatform();
    platform->setAppPath(station);
    Platform::install(platform.get());
    QElapsedTimer t;
    t.start();
    Forms::get<frmLoad>().show();
    if (QTest::qWaitFor([] { return Forms::isLoaded<frmMid>(); }, 10000)) {
        r.handOverMs = double(t.nsecsElapsed()) / 1e6;
        auto* player = Forms::isLoaded<frmPlayer>()
                           ? dynamic_cast<MpvPlayer*>(Forms::get<frmPlayer>().Player.get())
                           : nullptr;
        if (player && player->drawsVideo() &&
            QTest::qWaitFor([player] { return player->firstFrameShown(); }, 10000))
            r.firstFrameMs = double(t.nsecsElapsed()) / 1e6;
    }
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Platform::install(nullptr);
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir dir;
    const QString st = dir.path();
    QDir().mkpath(st + "/Playlist");
    const QString clip = st + "/programme.mp4";
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc=size=1280x720:rate=25:duration=20", "-f", "lavfi", "-i",
                           "sine=frequency=440:duration=20", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                           "yuv420p", "-c:a", "aac", "-shortest", clip}) != 0) {
        std::printf("ffmpeg could not make the clip: nothing measured\n");
        return 0;
    }
    write(st + "/Playlist/Bench.plt", "\r\n[09:00:00 AM]\r\nDuration=0:0:20\r\nEndTime=09:00:20 AM\r\n"
                                      "FileName=programme\r\nPath=" + clip.toUtf8() + "\r\n");
    const QByteArray settings = "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nLastPlaylist=Bench.plt\n"
                                "PlayLocation=0\nOneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\n"
                                "LastPositionSchdule=5\n[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n";
    // The start-with-login entry of the runs goes to a folder of their own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(st + "/config"));

    constexpr int kRuns = 4;
    std::vector<double> handOver, firstFrame;
    double cold = -1;
    for (int i = 0; i < kRuns; ++i) {
        write(st + "/Settings.ini", settings);
        const Run r = startOnce(st);
        if (r.firstFrameMs < 0) {
            std::printf("run %d: no first frame (no OpenGL on this display?): nothing more measured\n", i + 1);
            break;
        }
        if (i == 0) cold = r.firstFrameMs;
        else firstFrame.push_back(r.firstFrameMs);
        handOver.push_back(r.handOverMs);
        QTest::qWait(200);
    }
    if (cold < 0) return 0;
    std::printf("start-up to the first frame of the resumed programme (goal < 2300 ms; the splash alone is 2000 ms)\n");
    std::printf("  first start in this process:  %8.1f ms\n", cold);
    std::printf("  later starts, median of %d:    %8.1f ms\n", int(firstFrame.size()), median(firstFrame));
    std::printf("  splash to control window, median: %8.1f ms\n", median(handOver));
    std::printf("  first start: splash to control window %8.1f ms, then to the first frame %8.1f ms\n",
                handOver.front(), cold - handOver.front());
    return 0;
}
