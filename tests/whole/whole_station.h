#pragma once
// What the whole-station tests share: the built program laid out in a folder of its own (scripts/lay-station),
// fixtures written into it, the program started there, and files read back.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace station::testing::whole {

inline QString sourceDir() { return qEnvironmentVariable("STATION_SOURCE_DIR"); }
inline QString buildDir()
{
    const QString b = qEnvironmentVariable("STATION_BUILD_DIR");
    return b.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : b;
}

inline bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A clip of ffmpeg's lavfi `picture` source (its options without the duration), through the filters `filters`
// when given, with a tone, `seconds` long.
inline bool makeClip(const QString& out, const QString& picture, int seconds, const QString& filters = {})
{
    QDir().mkpath(QFileInfo(out).path());
    const QString s = QString::number(seconds);
    const QString source = picture + QStringLiteral(":duration=") + s + (filters.isEmpty() ? "" : "," + filters);
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i",
                              QStringLiteral("sine=frequency=440:duration=%1").arg(s), "-c:v", "libx264", "-preset",
                              "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", out}) == 0;
}
// A clip of one colour (an ffmpeg colour name), 320 x 240.
inline bool makeClip(const QString& out, const char* colour, int seconds)
{
    return makeClip(out, QStringLiteral("color=c=%1:size=320x240:rate=25").arg(QLatin1String(colour)), seconds);
}

// The INI files hold places in twips: 15 a pixel on the tests' 96 DPI screen.
inline QByteArray twips(int px) { return QByteArray::number(px * 15); }

// Settings.ini: the output and a playlist of one programme; of the features only those in `on` are switched on, each
// with its keys beside Show=True.
inline QByteArray settingsWith(const QString& st, const std::map<QByteArray, QByteArray>& on)
{
    QByteArray s = "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nFolderPath=" + st.toUtf8() +
                   "/Programmes\nLastPlaylist=Day.plt\nPlayLocation=0\nOneAfterAnother=1\nLastPlay=1\n"
                   "LastPlaySchdule=1\nLastPositionSchdule=0\n"
                   "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\n";
    for (const char* section :
         {"AdSettings", "VideoAd", "WebFeed", "Logo", "Clock", "Stiker", "BreakingNews", "FlashAd", "LeftSideAd"}) {
        const auto it = on.find(section);
        s += "[" + QByteArray(section) + "]\nShow=" + (it == on.end() ? "False\n" : "True\n" + it->second);
    }
    return s;
}
// The playlist Day.plt of one programme, `seconds` long, of the clip at path.
inline bool writePlaylist(const QString& st, const QString& clip, int seconds)
{
    return write(st + "/Playlist/Day.plt", "\r\n[09:00:00 AM]\r\nDuration=0:" + QByteArray::number(seconds / 60) + ":" +
                                               QByteArray::number(seconds % 60) +
                                               "\r\nEndTime=09:01:00 AM\r\nFileName=programme\r\nPath=" +
                                               clip.toUtf8() + "\r\n");
}

inline bool makePicture(const QString& out, QColor c)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(c);
    QDir().mkpath(QFileInfo(out).path());
    return img.save(out);
}

inline QString value(const QString& ini, const QString& key)
{
    return QSettings(ini, QSettings::IniFormat).value(key).toString();
}

// The whole screen, taken with ImageMagick's import into file; a null image when that failed.
inline QImage screen(const QString& file)
{
    if (QProcess::execute(QStringLiteral("import"), {"-silent", "-window", "root", file}) != 0) return {};
    return QImage(file);
}

// The share of the screen (or of a band of it) near the colour; decoders shift colours a little.
inline double share(const QImage& img, QColor c, QRect area = {}, int tolerance = 60)
{
    if (img.isNull()) return 0;
    const QRect r = area.isNull() ? img.rect() : area & img.rect();
    qint64 near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4, ++all) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                tolerance)
                ++near;
        }
    return all ? double(near) / all : 0;
}

// scripts/lay-station over the folder: the program, Ruffle, and the demo content where the folder has none.
inline ::testing::AssertionResult layStation(const QString& st)
{
    QProcess lay;
    lay.setWorkingDirectory(sourceDir());
    lay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lay.setStandardOutputFile(QProcess::nullDevice());
    lay.start(QStringLiteral("bash"), {sourceDir() + "/scripts/lay-station", buildDir(), st});
    if (!lay.waitForFinished(180000) || lay.exitCode() != 0)
        return ::testing::AssertionFailure() << "scripts/lay-station failed";
    return ::testing::AssertionSuccess();
}

// Starts the program of the station in st, with its home folder in home. `cpus`: the processors the program may run
// on (as taskset takes them), "" for any; its standard error goes to errorFile when one is named, else to the test's.
inline bool startStation(QProcess& proc, const QString& home, const QString& st, const QString& cpus = {},
                         const QString& errorFile = {})
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    proc.setProcessEnvironment(env);
    if (errorFile.isEmpty()) proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else proc.setStandardErrorFile(errorFile);
    proc.setStandardOutputFile(QProcess::nullDevice());
    if (cpus.isEmpty()) proc.start(st + "/Merivon", {});
    else proc.start(QStringLiteral("taskset"), {QStringLiteral("-c"), cpus, st + "/Merivon"});
    return proc.waitForStarted(10000);
}

// Busy loops that keep processors busy while they live (or until stop()); with `cpus`, on those processors only (as
// taskset takes them).
class BusyLoops {
public:
    BusyLoops(int n, const QString& cpus = {})
    {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            const QStringList loop{"sh", "-c", "while :; do :; done"};
            if (cpus.isEmpty()) p->start(loop[0], loop.mid(1));
            else p->start(QStringLiteral("taskset"), QStringList{"-c", cpus} + loop);
            if (p->waitForStarted(5000)) loops_.push_back(std::move(p));
        }
    }
    ~BusyLoops() { stop(); }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;
    void stop()
    {
        for (auto& p : loops_) {
            p->kill();
            p->waitForFinished();
        }
        loops_.clear();
    }
    size_t running() const { return loops_.size(); }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

} // namespace station::testing::whole
