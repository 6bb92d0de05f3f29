#pragma once
// Media files made at test time with ffmpeg: short test-pattern clips with a tone, and broken files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace station::testing {

class MediaClips {
public:
    static MediaClips& get()
    {
        static MediaClips c;
        return c;
    }
    QString folder() const { return dir_.path(); }

    // A clip of the test pattern with a tone; made once per size and length. "" when ffmpeg failed.
    QString clip(double seconds, int width = 320, int height = 240, int rate = 25)
    {
        const QString name = QStringLiteral("clip_%1x%2_%3_%4.mp4").arg(width).arg(height).arg(seconds).arg(rate);
        const QString path = dir_.filePath(name);
        if (QFile::exists(path)) return path;
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        const QStringList args = {
            QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QString::number(rate),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), path};
        return run(args) ? path : QString();
    }
    // A file that is not there.
    QString missing() const { return dir_.filePath(QStringLiteral("not-there.mp4")); }
    // An empty file and a text file with a media file's name.
    QString empty() { return write(QStringLiteral("empty.mp4"), {}); }
    QString text() { return write(QStringLiteral("notes.mp4"), QByteArray("This is not a film.\n").repeated(50)); }
    // The first third of a clip.
    QString truncated()
    {
        QFile f(clip(2));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return write(QStringLiteral("truncated.mp4"), f.read(f.size() / 3));
    }

    // A tone without a picture.
    QString audioOnly(double seconds = 1)
    {
        const QString path = dir_.filePath(QStringLiteral("tone_%1.mp4").arg(seconds));
        if (QFile::exists(path)) return path;
        return run({QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=660:duration=%1").arg(seconds), QStringLiteral("-c:a"),
                    QStringLiteral("aac"), path})
                   ? path
                   : QString();
    }
    // A picture without sound.
    QString videoOnly(double seconds = 1)
    {
        const QString path = dir_.filePath(QStringLiteral("silent_%1.mp4").arg(seconds));
        if (QFile::exists(path)) return path;
        return run({QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("color=c=red:size=320x240:rate=25:duration=%1").arg(seconds), QStringLiteral("-c:v"),
                    QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path})
                   ? path
                   : QString();
    }
    // A still picture (PNG) under a film's name.
    QString picture()
    {
        const QString path = dir_.filePath(QStringLiteral("still.mp4"));
        if (QFile::exists(path)) return path;
        return run({QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("testsrc=size=160x120:rate=1:duration=1"), QStringLiteral("-frames:v"),
                    QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-f"),
                    QStringLiteral("image2"), path})
                   ? path
                   : QString();
    }
    // A folder with a clip in it, given where a programme file is expected.
    QString folderOfClips()
    {
        const QString path = dir_.filePath(QStringLiteral("a folder.mp4"));
        QDir().mkpath(path);
        const QString inner = path + QStringLiteral("/inner.mp4");
        if (!QFile::exists(inner)) QFile::copy(clip(1), inner);
        return path;
    }
    // The name of a clip that is there, with a NUL and more text after it.
    QString nulInName() { return clip(1) + QChar(0) + QStringLiteral("junk"); }

private:
    MediaClips() = default;
    bool run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(data);
        return path;
    }
    QTemporaryDir dir_;
};

} // namespace station::testing
