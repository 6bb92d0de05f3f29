#pragma once
// What the output window's timed scenarios share: a Qt application on the X display, the real platform, clips made
// with ffmpeg, the command-line mpv, and medians and percentiles.
#include "core/output/crawler_values.h"
#include "platform/real/real_platform.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace station::bench {

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}

// Seconds of processor time used by this process, or by its waited-for children.
inline double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline QString mpvProgram() { return QStandardPaths::findExecutable(QStringLiteral("mpv")); }

// The options both players get: no user configuration, the same audio outputs.
inline QStringList mpvCommonArgs()
{
    return {QStringLiteral("--no-config"), QStringLiteral("--ao=pulse,alsa,null"), QStringLiteral("--audio-fallback-to-null=yes"),
            QStringLiteral("--hwdec=no"), QStringLiteral("--osc=no"), QStringLiteral("--osd-level=0"),
            QStringLiteral("--really-quiet")};
}

// Runs the event loop as the program does until cond holds or the time is up (QTest's waits sleep between rounds
// of events, which would hold the strip and the player back).
inline bool runUntil(const std::function<bool()>& cond, int timeoutMs)
{
    if (cond()) return true;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { if (cond()) loop.quit(); });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    loop.exec();
    return cond();
}

// The programme window, shown, on the real platform.
struct Station {
    Station(const QString& appPath)
    {
        platform = createRealPlatform();
        platform->setAppPath(appPath);
        Platform::install(platform.get());
        resetCrawlerValues();
    }
    ~Station()
    {
        Forms::unloadAll();
        Platform::install(nullptr);
    }
    frmPlayer& window()
    {
        auto& w = Forms::get<frmPlayer>();
        if (!w.isVisible()) {
            w.show();
            runUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 5000);
        }
        return w;
    }
    std::unique_ptr<Platform> platform;
};

// Sets up the application; false (after saying why) when there is no display to measure on.
inline bool haveDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("no X display: nothing measured\n");
        return false;
    }
    return true;
}

} // namespace station::bench
