// Start-up to the first frame of the resumed programme on the screen: the built program, laid out in a station folder
// by scripts/lay-station, with a Settings.ini that resumes a clip, is started as a user would start it; the clock
// runs from its exec to the clip's first picture on the screen. The mpv command-line player's exec to its first frame
// of the same clip, at the same position and with the same video output, is timed by the same screen sampler. A timed
// scenario: it prints its figures and ignores benchmark flags.
#include "platform/media/mpv_player.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>
#include "screen_sampler.h"

using namespace station;

namespace {

constexpr int kRuns = 3;            // after one start that fills the page cache
constexpr double kSplashMs = 2000;  // the splash stays this long by design
constexpr double kResumeAt = 5;     // seconds into the clip

bool write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

QString folderOf(const char* variable, const char* builtIn)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? QString::fromUtf8(builtIn) : v;
}

bool showsProgramme(const bench::Look& l) { return l.share(bench::magenta) > 0.5; }

// Starts the program in a process group of its own, waits for the programme on the screen and ends the group:
// exec to the first frame in ms, or -1.
double timeToFirstFrame(const QString& program, const QStringList& args, const QString& configHome, const QRect& area,
                        bool* browserRunning = nullptr)
{
    bench::ScreenSampler sampler(area);
    // The screen first shows something else, so that a picture left over is not taken for the first frame.
    sampler.watchFor([](const bench::Look& l) { return !showsProgramme(l); });
    QElapsedTimer before;
    before.start();
    while (!sampler.hit() && !sampler.failed() && before.elapsed() < 5000) QThread::msleep(5);
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);   // the start-with-login entry goes there
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { setpgid(0, 0); });
    sampler.watchFor(showsProgramme);
    const std::int64_t t0 = bench::nowNs();
    p.start();
    if (!p.waitForStarted(5000)) return -1;
    QElapsedTimer t;
    t.start();
    while (!sampler.hit() && !sampler.failed() && t.elapsed() < 20000 && p.state() == QProcess::Running)
        QThread::msleep(1);
    const double ms = sampler.hit() ? double(sampler.at() - t0) / 1e6 : -1;
    if (browserRunning) {
        // The browser engine's helper processes, if any were started on the way.
        *browserRunning = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("(QtWebEngineProc"))
                *browserRunning = *browserRunning || getpgid(pid.toInt()) == pid_t(p.processId());
        }
    }
    ::kill(-pid_t(p.processId()), SIGKILL);
    p.waitForFinished(5000);
    return ms;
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
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QString source = folderOf("STATION_SOURCE_DIR", STATION_SOURCE_FOLDER);
    const QString build = folderOf("STATION_BUILD_DIR", STATION_BUILD_FOLDER);
    QTemporaryDir dir;
    const QString st = dir.filePath(QStringLiteral("station"));
    QProcess lay;
    lay.setStandardOutputFile(QProcess::nullDevice());
    lay.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/lay-station"), build, st});
    if (!QFile::exists(build + QStringLiteral("/Merivon")) || !lay.waitForFinished(120000) || lay.exitCode() != 0) {
        std::printf("the station could not be laid out from %s: nothing measured\n", qPrintable(build));
        return 0;
    }
    // A magenta programme with a tone: nothing else on the screen looks like it.
    const QString clip = st + QStringLiteral("/programme.mp4");
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "color=c=magenta:size=1280x720:rate=25:duration=20", "-f", "lavfi", "-i",
                           "sine=frequency=440:duration=20", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                           "yuv420p", "-g", "25", "-c:a", "aac", "-shortest", clip}) != 0) {
        std::printf("ffmpeg could not make the clip: nothing measured\n");
        return 0;
    }
    QDir().mkpath(st + QStringLiteral("/Playlist"));
    write(st + "/Playlist/Bench.plt", "\r\n[09:00:00 AM]\r\nDuration=0:0:20\r\nEndTime=09:00:20 AM\r\n"
                                      "FileName=programme\r\nPath=" + clip.toUtf8() + "\r\n");
    const QByteArray settings = "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nLastPlaylist=Bench.plt\n"
                                "PlayLocation=0\nOneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\n"
                                "LastPositionSchdule=" + QByteArray::number(kResumeAt) +
                                "\n[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n";
    const QString config = dir.filePath(QStringLiteral("config"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A band across the lower part of the picture, below the control window and above the strip.
    const QRect area(screen.width() / 8, screen.height() * 4 / 5, screen.width() * 3 / 4, 4);

    std::vector<double> ours;
    bool browser = false;
    for (int i = 0; i <= kRuns; ++i) {
        write(st + "/Settings.ini", settings);
        bool b = false;
        const double ms = timeToFirstFrame(st + QStringLiteral("/Merivon"), {}, config, area, &b);
        if (ms < 0) {
            std::printf("start %d: no programme on the screen within 20 s: nothing more measured\n", i + 1);
            break;
        }
        browser = browser || b;
        if (i > 0) ours.push_back(ms);
    }

    std::vector<double> theirs;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    const QString vo = MpvPlayer::videoOutput();
    if (!mpv.isEmpty()) {
        const QStringList args = {QStringLiteral("--no-config"), QStringLiteral("--ao=pulse,alsa,null"),
                                  QStringLiteral("--audio-fallback-to-null=yes"), QStringLiteral("--hwdec=no"),
                                  QStringLiteral("--osc=no"), QStringLiteral("--osd-level=0"), QStringLiteral("--no-border"),
                                  QStringLiteral("--vo=") + vo, QStringLiteral("--gpu-sw=yes"),
                                  QStringLiteral("--geometry=%1x%2+%3+%4").arg(screen.width()).arg(screen.height())
                                      .arg(screen.x()).arg(screen.y()),
                                  QStringLiteral("--start=%1").arg(kResumeAt), QStringLiteral("--really-quiet"), clip};
        for (int i = 0; i <= kRuns; ++i) {
            const double ms = timeToFirstFrame(mpv, args, config, area);
            if (ms < 0) break;
            if (i > 0) theirs.push_back(ms);
        }
    }

    if (ours.empty()) return 0;
    const double total = median(ours), beyond = total - kSplashMs;
    std::printf("start-up, exec to the first frame of the resumed programme on the screen, median of %zu:\n", ours.size());
    std::printf("  station:                         %8.1f ms (min %.1f, max %.1f)\n", total,
                *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()));
    std::printf("  station beyond the 2 s splash:   %8.1f ms\n", beyond);
    std::printf("  browser engine running at the first frame: %s\n", browser ? "yes" : "no");
    if (theirs.empty()) {
        std::printf("  mpv command-line player: not available, no ratio\n");
        return 0;
    }
    std::printf("  mpv command line (--vo=%s):   %8.1f ms (min %.1f, max %.1f)\n", qPrintable(vo), median(theirs),
                *std::min_element(theirs.begin(), theirs.end()), *std::max_element(theirs.begin(), theirs.end()));
    std::printf("  ratio station beyond the splash / mpv: %.2f (goal <= 1.2)\n", beyond / median(theirs));
    return 0;
}
