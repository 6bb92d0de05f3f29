#pragma once
// What the output window's timed scenarios share: a Qt application on the X display, the real platform, clips made
// with ffmpeg, a warm mpv driven over its IPC socket, processor time of whole process trees, and percentiles.
#include "proc_tree.h"
#include "core/output/crawler_values.h"
#include "platform/real/real_platform.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace station::bench {

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}


inline QString mpvProgram() { return QStandardPaths::findExecutable(QStringLiteral("mpv")); }

// The options both players get: no user configuration, the same audio outputs, the same handling of the window.
inline QStringList mpvCommonArgs()
{
    return {QStringLiteral("--no-config"), QStringLiteral("--ao=pulse,alsa,null"), QStringLiteral("--audio-fallback-to-null=yes"),
            QStringLiteral("--hwdec=no"), QStringLiteral("--osc=no"), QStringLiteral("--osd-level=0"),
            QStringLiteral("--input-cursor=no"), QStringLiteral("--cursor-autohide=no"),
            QStringLiteral("--stop-screensaver=no"), QStringLiteral("--keep-open=yes"),
            QStringLiteral("--keep-open-pause=no"), QStringLiteral("--no-border"), QStringLiteral("--really-quiet")};
}

inline QString geometryArg(const QRect& r)
{
    return QStringLiteral("--geometry=%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A picture of one colour made by the player itself.
inline QString solidColour(const char* colour, const QRect& r, double seconds)
{
    return QStringLiteral("av://lavfi:color=c=%1:size=%2x%3:rate=25:duration=%4")
        .arg(QLatin1String(colour)).arg(r.width()).arg(r.height()).arg(seconds);
}

// The mpv command-line player started once, idle, and then given files over its IPC socket as a front end would:
// what it costs to show a file, without its own start.
class WarmMpv {
public:
    WarmMpv(const QString& vo, const QRect& area, const QString& folder)
        : socketPath_(QDir(folder).filePath(QStringLiteral("mpv-%1.sock").arg(vo.section(',', 0, 0))))
    {
        QFile::remove(socketPath_);
        QStringList args = mpvCommonArgs();
        args << QStringLiteral("--idle=yes") << QStringLiteral("--input-ipc-server=") + socketPath_
             << QStringLiteral("--vo=") + vo << QStringLiteral("--gpu-sw=yes") << geometryArg(area);
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(mpvProgram(), args);
        if (!proc_.waitForStarted(5000)) return;
        for (int i = 0; i < 500 && sock_.state() != QLocalSocket::ConnectedState; ++i) {
            sock_.connectToServer(socketPath_);
            if (!sock_.waitForConnected(50)) QThread::msleep(10);
        }
    }
    ~WarmMpv()
    {
        if (ok()) command({QStringLiteral("quit")});
        if (!proc_.waitForFinished(3000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
        QFile::remove(socketPath_);
    }
    bool ok() const { return sock_.state() == QLocalSocket::ConnectedState; }
    qint64 pid() const { return proc_.processId(); }

    // Sends a command and waits for its answer; the answer's data, or an undefined value on failure.
    QJsonValue command(const QJsonArray& cmd, int timeoutMs = 5000)
    {
        const int id = nextId_++;
        QJsonObject o{{QStringLiteral("command"), cmd}, {QStringLiteral("request_id"), id}};
        sock_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        sock_.flush();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            for (qsizetype i = 0; i < replies_.size(); ++i)
                if (replies_[i].value(QStringLiteral("request_id")).toInt() == id) {
                    const QJsonObject r = replies_.takeAt(i);
                    if (r.value(QStringLiteral("error")).toString() != QLatin1String("success")) return {};
                    return r.value(QStringLiteral("data"));
                }
            if (!readSome(int(timeoutMs - t.elapsed()))) break;
        }
        return QJsonValue(QJsonValue::Undefined);
    }
    void load(const QString& file) { command({QStringLiteral("loadfile"), file, QStringLiteral("replace")}); }
    qint64 framesDropped()
    {
        return command({QStringLiteral("get_property"), QStringLiteral("frame-drop-count")}).toInteger() +
               command({QStringLiteral("get_property"), QStringLiteral("decoder-frame-drop-count")}).toInteger();
    }
    // Waits for an event by name ("end-file", "playback-restart"), dropping those seen before.
    bool waitEvent(const QString& name, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (!events_.isEmpty())
                if (events_.takeFirst() == name) return true;
            if (!readSome(int(timeoutMs - t.elapsed()))) break;
        }
        return false;
    }
    void forgetEvents()
    {
        while (sock_.bytesAvailable() > 0 || sock_.waitForReadyRead(0)) readSome(0);
        events_.clear();
    }

private:
    bool readSome(int timeoutMs)
    {
        if (sock_.bytesAvailable() == 0 && !sock_.waitForReadyRead(std::max(1, timeoutMs))) return false;
        buffer_ += sock_.readAll();
        for (qsizetype nl; (nl = buffer_.indexOf('\n')) >= 0;) {
            const QJsonObject o = QJsonDocument::fromJson(buffer_.left(nl)).object();
            buffer_.remove(0, nl + 1);
            if (o.contains(QStringLiteral("event"))) events_ << o.value(QStringLiteral("event")).toString();
            else if (o.contains(QStringLiteral("request_id"))) replies_ << o;
        }
        return true;
    }

    QString socketPath_;
    QProcess proc_;
    QLocalSocket sock_;
    QByteArray buffer_;
    QStringList events_;
    QList<QJsonObject> replies_;
    int nextId_ = 1;
};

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

// Runs the event loop for a while with nothing of the benchmark's own woken in between.
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The programme window, shown, on the real platform.
// A station folder whose one video ad ("red") is the given clip, with a break of one ad every minute.
inline void layOneAdBreak(const QString& appPath, const QString& adClip)
{
    QDir(appPath).mkpath(QStringLiteral("VideoAd/red"));
    QFile::copy(adClip, appPath + QStringLiteral("/VideoAd/red/ad.mp4"));
    QFile info(appPath + QStringLiteral("/VideoAd/red/adinfo.ini"));
    if (info.open(QIODevice::WriteOnly)) info.write("[AdInfo]\r\nFileName=ad.mp4\r\n"), info.close();
    QFile settings(appPath + QStringLiteral("/Settings.ini"));
    if (settings.open(QIODevice::WriteOnly)) settings.write("[VideoAd]\r\nAdPlay=1\r\nAdTime=1\r\n"), settings.close();
}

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
