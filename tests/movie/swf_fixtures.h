#pragma once
// Movies made for the tests with our own writer.
#include "platform/movie/swf_writer.h"
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

namespace station::testing {

struct TestMovie {
    int frames = 10;
    double fps = 25;
    QSize size{200, 100};
    QColor background = Qt::white;
    QColor box = Qt::red;
    QRectF boxRect{75, 25, 50, 50};   // centred in 200 x 100
    bool movingBox = false;           // the box steps right every frame
    bool textField = false;           // a text field bound to the variable text1
    bool actionScript3 = false;       // FileAttributes says ActionScript 3 (the movie has no code)
    swf::Packing packing = swf::Packing::Plain;
    int version = 8;

    QByteArray bytes() const
    {
        swf::Writer w(version, size, fps);
        w.setFileAttributes(actionScript3, false);
        w.setBackground(background);
        int box = w.defineRect(QRectF(QPointF(), boxRect.size()), this->box);
        w.place(box, 1, boxRect.topLeft());
        if (textField) {
            int t = w.defineText(QRectF(0, 0, size.width(), 20), QStringLiteral("text1"), QStringLiteral("start"), 14,
                                 Qt::black);
            w.place(t, 2);
        }
        for (int f = 0; f < frames; ++f) {
            if (f > 0 && movingBox) w.move(1, boxRect.topLeft() + QPointF(f, 0));
            w.showFrame();
        }
        return w.finish(packing);
    }

    QString save(const QString& path) const
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes());
        return path;
    }
};

// A movie that fills its stage with one colour for the given number of frames at 25 a second.
inline QByteArray filledMovie(QColor colour, int frames)
{
    swf::Writer w(8, QSize(200, 150), 25);
    w.setFileAttributes(false, false);
    w.setBackground(colour);
    w.place(w.defineRect(QRectF(0, 0, 200, 150), colour), 1);
    for (int f = 0; f < frames; ++f) w.showFrame();
    return w.finish();
}

// A movie whose first frame's script doubles a text until the player gives up (the player breaks down), on a stage
// of `stage` when one is given.
inline QByteArray playerBreakingMovie(QColor stage = {})
{
    swf::Writer w(8, QSize(160, 120), 25);
    if (stage.isValid()) w.setBackground(stage);
    swf::Actions a;
    a.push(QStringLiteral("s")).push(QStringLiteral("0123456789abcdef")).op(swf::Actions::SetVariable);
    for (int i = 0; i < 40; ++i)   // s = s + s
        a.push(QStringLiteral("s"))
            .push(QStringLiteral("s"))
            .op(swf::Actions::GetVariable)
            .push(QStringLiteral("s"))
            .op(swf::Actions::GetVariable)
            .op(swf::Actions::Add2)
            .op(swf::Actions::SetVariable);
    w.doAction(a);
    w.showFrame();
    return w.finish();
}

inline QString savePicture(const QString& path, QSize size, QColor colour, const char* format = nullptr)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path, format);
    return path;
}

} // namespace station::testing

namespace station::testing {

// Hostile and broken movies, built from a good one.
struct BadMovies {
    // The declared (unpacked) length replaced.
    static QByteArray declaring(QByteArray movie, quint32 length)
    {
        for (int i = 0; i < 4; ++i) movie[4 + i] = char(length >> (8 * i));
        return movie;
    }
    // An LZMA movie whose data unpacks to far more than it declares (a few kB packed, megabytes unpacked).
    static QByteArray lzmaBomb()
    {
        swf::Writer w(8, {200, 100}, 25);
        w.tag(777, QByteArray(8 * 1024 * 1024, '\0'));
        w.showFrame();
        return declaring(w.finish(swf::Packing::Lzma), 4096);
    }
    // An LZMA movie whose properties ask for a 4 GB dictionary.
    static QByteArray hugeDictionary()
    {
        TestMovie m;
        m.packing = swf::Packing::Lzma;
        QByteArray bytes = m.bytes();
        bytes.replace(13, 4, QByteArray(4, '\xff'));
        return bytes;
    }
    // A movie with a header and no frame at all.
    static QByteArray noFrame()
    {
        TestMovie m;
        m.frames = 0;
        return m.bytes();
    }
};

} // namespace station::testing
