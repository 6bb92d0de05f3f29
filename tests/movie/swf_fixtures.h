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

inline QString savePicture(const QString& path, QSize size, QColor colour, const char* format = nullptr)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path, format);
    return path;
}

} // namespace station::testing
