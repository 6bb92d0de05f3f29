// A video-ad break seen from the screen: from the programme's pause to the first ad frame on screen, and from the
// last ad's end to the programme moving again (less the 500 ms end-of-ad timer the output window waits by design).
// Anchor: a warm mpv (idle, the same outputs) loading the same files with "loadfile" over its IPC socket, timed from
// the command to the same sight on screen. A timed scenario: it prints its figures and ignores benchmark flags.
#include "ads/frmVideoAdSett.h"
#include "output_common.h"
#include <QDir>
#include <QLocalSocket>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

using namespace station;

namespace {

constexpr int kRuns = 5;
constexpr double kEndOfAdTimerMs = 500;

QImage grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The middle of the screen, where the pictures are judged.
QRect middle()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QRect(s.center() - QPoint(80, 60), QSize(160, 120));
}

// The ad is plain red; the programme is the colourful, moving test pattern.
bool adShown(const QImage& img)
{
    int red = 0, n = 0;
    const QRect r = middle();
    for (int y = r.top(); y <= r.bottom(); y += 8)
        for (int x = r.left(); x <= r.right(); x += 8, ++n) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
        }
    return red > n * 9 / 10;
}

bool differs(const QImage& a, const QImage& b)
{
    int diff = 0;
    const QRect r = middle();
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            if (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue()) > 60)
                ++diff;
        }
    return diff > 10;
}

// Milliseconds from t until the screen shows the ad; -1 when it never does.
double untilAd(const QElapsedTimer& t)
{
    double at = -1;
    bench::runUntil([&] {
        if (!adShown(grab())) return false;
        at = double(t.nsecsElapsed()) / 1e6;
        return true;
    }, 5000);
    return at;
}

// Milliseconds from t until the programme is on screen and its picture has changed since it first showed.
double untilProgrammeMoves(const QElapsedTimer& t)
{
    QImage first;
    double at = -1;
    bench::runUntil([&] {
        const QImage now = grab();
        if (adShown(now)) return false;
        if (first.isNull()) {
            first = now;
            return false;
        }
        if (!differs(first, now)) return false;
        at = double(t.nsecsElapsed()) / 1e6;
        return true;
    }, 5000);
    return at;
}

struct Figures {
    std::vector<double> toAd, toProgramme;
};

Figures measureStation(const QString& appPath, const QString& programmeClip, const QString& adClip)
{
    Figures f;
    bench::layOneAdBreak(appPath, adClip);

    bench::Station st(appPath);
    auto& out = st.window();
    auto& programme = *static_cast<MpvPlayer*>(out.Player.get());
    if (!programme.drawsVideo()) return f;
    auto& w = Forms::get<frmVideoAdSett>();
    auto& breaks = w.breaks();

    QElapsedTimer paused, adEnded;
    programme.onPlayStateChange = [&](int s) {
        if (s == psPaused) paused.start();
    };
    auto& ads = *out.AdPlayer;
    const auto reportEnd = ads.onMediaChange;
    ads.onMediaChange = [&] {
        if (ads.playState() == psMediaEnded) adEnded.start();
        reportEnd();
    };

    out.MainPlay(programmeClip);
    bench::runUntil([&] { return programme.firstFrameShown(); }, 10000);
    w.setCountdownOn(true);
    for (int i = 0; i <= kRuns; ++i) {
        bench::runUntil([] { return false; }, 600);   // the programme plays a while
        paused.invalidate();
        adEnded.invalidate();
        breaks.AdTimeCount = 59;                      // the next tick starts the break
        if (!bench::runUntil([&] { return paused.isValid(); }, 3000)) break;
        const double toAd = untilAd(paused);
        if (!bench::runUntil([&] { return adEnded.isValid(); }, 5000)) break;
        const double toProgramme = untilProgrammeMoves(adEnded);
        if (toAd < 0 || toProgramme < 0) {
            // The first break shows the ad layer for the first time; say when its ad never reached the screen.
            if (i == 0) {
                std::printf("first break: %s\n", toAd < 0 ? "the ad never showed on screen" : "the programme did not move");
                continue;
            }
            break;
        }
        if (i > 0) f.toAd.push_back(toAd), f.toProgramme.push_back(toProgramme - kEndOfAdTimerMs);   // first: cold
    }
    return f;
}

// A warm mpv: idle, with an IPC socket; each file is loaded with "loadfile" and timed to the same sight on screen.
Figures anchor(const QString& dir, const QString& programmeClip, const QString& adClip)
{
    Figures f;
    if (bench::mpvProgram().isEmpty()) return f;
    const QString socketPath = dir + QStringLiteral("/mpv.sock");
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QProcess mpv;
    mpv.start(bench::mpvProgram(),
              bench::mpvCommonArgs() + QStringList{QStringLiteral("--idle=yes"), QStringLiteral("--force-window=yes"),
                                                   QStringLiteral("--input-ipc-server=") + socketPath,
                                                   QStringLiteral("--keep-open=yes"), QStringLiteral("--vo=gpu"),
                                                   QStringLiteral("--gpu-sw=yes"), QStringLiteral("--no-border"),
                                                   QStringLiteral("--geometry=%1x%2+0+0").arg(s.width()).arg(s.height())});
    QLocalSocket sock;
    bench::runUntil([&] {
        sock.abort();
        sock.connectToServer(socketPath);
        return sock.waitForConnected(50);
    }, 5000);
    if (sock.state() != QLocalSocket::ConnectedState) {
        mpv.kill(), mpv.waitForFinished(2000);
        return f;
    }
    auto load = [&](const QString& file) {
        sock.write("{\"command\":[\"loadfile\",\"" + file.toUtf8() + "\",\"replace\"]}\n");
        sock.flush();
    };
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        load(adClip);
        const double toAd = untilAd(t);
        t.start();
        load(programmeClip);
        const double toProgramme = untilProgrammeMoves(t);
        if (toAd < 0 || toProgramme < 0) {
            // The first break shows the ad layer for the first time; say when its ad never reached the screen.
            if (i == 0) {
                std::printf("first break: %s\n", toAd < 0 ? "the ad never showed on screen" : "the programme did not move");
                continue;
            }
            break;
        }
        if (i > 0) f.toAd.push_back(toAd), f.toProgramme.push_back(toProgramme);
    }
    sock.write("{\"command\":[\"quit\"]}\n");
    sock.flush();
    if (!mpv.waitForFinished(3000)) mpv.kill(), mpv.waitForFinished(2000);
    return f;
}

void print(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs)
{
    if (ours.empty()) {
        std::printf("%s: not measured\n", what);
        return;
    }
    const double o = bench::percentile(ours, 50);
    std::printf("%s, median of %zu: %.1f ms (min %.1f, max %.1f)\n", what, ours.size(), o,
                bench::percentile(ours, 0), bench::percentile(ours, 100));
    if (theirs.empty()) {
        std::printf("  warm mpv (loadfile over IPC): not available, no ratio\n");
        return;
    }
    const double t = bench::percentile(theirs, 50);
    std::printf("  warm mpv (loadfile over IPC), median of %zu: %.1f ms; ratio station / mpv: %.2f (goal <= 1.2)\n",
                theirs.size(), t, o / std::max(1e-9, t));
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    // The programme changes all over the picture at every frame (a cellular automaton scrolling up); the ad is red.
    auto make = [&](const QString& source, const QString& seconds, const QString& name) {
        const QString path = dir.filePath(name);
        QProcess ff;
        ff.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-t"),
                  seconds, QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                  QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
        return ff.waitForFinished(60000) && ff.exitStatus() == QProcess::NormalExit && ff.exitCode() == 0 ? path
                                                                                                          : QString();
    };
    const QString programmeClip =
        make(QStringLiteral("cellauto=rule=110:size=640x360:rate=25:random_fill_ratio=0.5"), QStringLiteral("40"),
             QStringLiteral("programme.mp4"));
    const QString adClip = make(QStringLiteral("color=c=red:size=640x360:rate=25"), QStringLiteral("1"),
                                QStringLiteral("red.mp4"));
    if (programmeClip.isEmpty() || adClip.isEmpty()) {
        std::printf("ffmpeg could not make the clips: nothing measured\n");
        return 0;
    }
    const Figures ours = measureStation(dir.filePath(QStringLiteral("station")), programmeClip, adClip);
    const Figures theirs = anchor(dir.path(), programmeClip, adClip);
    print("Video-ad break: programme paused to the first ad frame on screen", ours.toAd, theirs.toAd);
    print("Video-ad break: last ad's end to the programme moving on screen (less the 500 ms end-of-ad timer)",
          ours.toProgramme, theirs.toProgramme);
    return 0;
}
