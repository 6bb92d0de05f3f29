/*
 * Generates small demo movies in memory with swf::Writer: a clock, a news ticker, a sticker and a
 * coloured ad. Each one defines shapes and text fields, places them at depths, attaches
 * stack-machine actions to frames, and returns zlib-packed bytes from finish(). The moving parts,
 * the clock's time and the ticker's position, come from actions that set a text variable or an
 * instance property on each frame.
 */
#include "demo_movies.h"
#include "platform/movie/swf_writer.h"
#include <QColor>
#include <algorithm>

namespace station::demo {

using swf::Actions;

namespace {

constexpr uint8_t kMultiply = 0x0C, kGetTime = 0x34, kModulo = 0x3F, kNewObject = 0x40, kSetProperty = 0x23;

// The two-digit text of d.<method>(): ("" + (100 + d.getHours())).substr(1).
Actions twoDigits(const QString& method)
{
    // Actions is a stack program: arguments go before their count, and the object before the
    // method name.
    Actions a;
    a.pushInt(1).pushInt(1);   // substr's one argument, and the count of arguments
    a.push(QString()).pushInt(100);
    a.pushInt(0).push(QStringLiteral("d")).op(Actions::GetVariable).push(method).op(Actions::CallMethod);
    // Adds 100, then prepends an empty string. For example, 9 hours gives 109, then "109", and
    // substr(1) gives "09"; this holds for values 0 to 99.
    a.op(Actions::Add2).op(Actions::Add2);
    a.push(QStringLiteral("substr")).op(Actions::CallMethod);
    return a;
}

// d = new Date(); time = hh + ":" + mm + ":" + ss
Actions showTime()
{
    Actions a;
    // Pushes the target name, zero constructor arguments and the class name, then builds the
    // object and stores it in d.
    a.push(QStringLiteral("d")).pushInt(0).push(QStringLiteral("Date")).op(kNewObject).op(Actions::SetVariable);
    // "time" is pushed first, so it stays beneath the text being built until SetVariable.
    // clockMovie's text field is bound to that variable.
    a.push(QStringLiteral("time"));
    a.append(twoDigits(QStringLiteral("getHours")));
    a.push(QStringLiteral(":")).op(Actions::Add2);
    a.append(twoDigits(QStringLiteral("getMinutes"))).op(Actions::Add2);
    a.push(QStringLiteral(":")).op(Actions::Add2);
    a.append(twoDigits(QStringLiteral("getSeconds"))).op(Actions::Add2);
    a.op(Actions::SetVariable);
    return a;
}

} // namespace

QByteArray clockMovie(QSize size)
{
    // Two frames, each running showTime, so the time is set again on every frame.
    swf::Writer w(8, size, 2);
    w.setFileAttributes(false, false);
    w.setBackground(QColor(16, 32, 64));
    const double h = size.height();
    w.place(w.defineRect(QRectF(0, 0, size.width(), h), QColor(16, 32, 64)), 1);
    // A 4-pixel accent line along the bottom edge.
    w.place(w.defineRect(QRectF(0, h - 4, size.width(), 4), QColor(240, 180, 30)), 2);
    const int px = int(h * 0.55);
    w.place(w.defineText(QRectF(0, 0, size.width() - 12, h - 6), QStringLiteral("time"), QStringLiteral("--:--:--"),
                         px, Qt::white),
            3, QPointF(12, (h - 4 - px * 1.25) / 2));
    for (int f = 0; f < 2; ++f) {
        w.doAction(showTime());
        w.showFrame();
    }
    return w.finish(swf::Packing::Zlib);
}

QByteArray tickerMovie(QSize size, double pixelsPerSecond)
{
    const double width = size.width(), h = size.height();
    swf::Writer w(8, size, 25);
    w.setFileAttributes(false, false);
    w.setBackground(QColor(150, 10, 20));
    w.place(w.defineRect(QRectF(0, 0, width, h), QColor(150, 10, 20)), 1);
    const int px = int(h * 0.5);
    const double textTop = (h - px * 1.25) / 2;
    // Wide enough for a long line of news; the field does not wrap.
    w.place(w.defineText(QRectF(0, 0, 6000, h), QStringLiteral("text1"), QStringLiteral("News"), px, Qt::white), 2,
            QPointF(width, textTop), QStringLiteral("t"));
    // The label is a quarter of the width or 2.6 × the height, whichever is smaller.
    const double label = std::min(width / 4, h * 2.6);
    w.place(w.defineRect(QRectF(0, 0, label, h), QColor(250, 200, 0)), 3);
    w.place(w.defineText(QRectF(0, 0, label, h), QString(), QStringLiteral("NEWS"), px, QColor(120, 0, 10)), 4,
            QPointF(h * 0.3, textTop));

    // t._x = width - (getTimer() * speed / 1000) % (width + t.textWidth): in from the right, out past the label, and
    // again from the right.
    Actions step;
    step.push(QStringLiteral("t")).pushInt(int(swf::Property::X));
    step.push(width);
    // Speed becomes pixels per millisecond, since the timer counts milliseconds.
    step.op(kGetTime).push(pixelsPerSecond / 1000).op(kMultiply);
    step.push(width).push(QStringLiteral("t")).op(Actions::GetVariable).push(QStringLiteral("textWidth"))
        .op(Actions::GetMember).op(Actions::Add2);
    // Example: width 800, 100 px/s, textWidth 400. At 3000 ms, 300 mod 1200 is 300, so _x = 500.
    // At 13000 ms, 1300 mod 1200 is 100, so _x = 700 and the text has started again.
    step.op(kModulo).op(Actions::Subtract).op(kSetProperty);
    // Two identical frames, so the step runs on every frame.
    for (int f = 0; f < 2; ++f) {
        w.doAction(step);
        w.showFrame();
    }
    return w.finish(swf::Packing::Zlib);
}

QByteArray stickerMovie(QSize size, const QString& word)
{
    const double width = size.width(), h = size.height(), band = h * 0.7, top = (h - band) / 2;
    swf::Writer w(8, size, 2);
    w.setFileAttributes(false, false);
    w.setBackground(Qt::white);
    // A red band 70% of the height, centred vertically.
    w.place(w.defineRect(QRectF(0, 0, width, band), QColor(200, 20, 30)), 1, QPointF(0, top));
    const int px = int(band * 0.55);
    w.place(w.defineText(QRectF(0, 0, width - band, band), QString(), word, px, Qt::white), 2,
            QPointF(band, top + (band - px * 1.25) / 2));
    // The white square is placed in the first frame and removed in the second.
    const int light = w.defineRect(QRectF(0, 0, band * 0.4, band * 0.4), Qt::white);
    w.place(light, 3, QPointF(band * 0.3, top + band * 0.3));
    w.showFrame();
    w.remove(3);
    w.showFrame();
    return w.finish(swf::Packing::Zlib);
}

QByteArray adMovie(QSize size, const QString& word, double seconds, const QString& opens, bool stops)
{
    // Frames = seconds × 12, with at least 4; for example, 2.5 s gives 30 frames.
    constexpr int kRate = 12;
    const double width = size.width(), h = size.height();
    // The stage's colour follows the word, so that two ads tell apart at a glance.
    int hue = 0;
    // For example, "AB": (0·31 + 65) mod 360 = 65, then (65·31 + 66) mod 360 = 281.
    for (const QChar c : word) hue = (hue * 31 + c.unicode()) % 360;
    const QColor colour = QColor::fromHsv(hue, 200, 170);
    swf::Writer w(8, size, kRate);
    w.setFileAttributes(false, false);
    w.setBackground(colour);
    w.place(w.defineRect(QRectF(0, 0, width, h), colour), 1);
    // Font size is the smaller of 30% of the height and 1.2 × the width per letter. An empty word
    // counts as one letter, so nothing is divided by zero.
    const int px = int(std::min(h * 0.3, width / std::max<qsizetype>(word.size(), 1) * 1.2));
    w.place(w.defineText(QRectF(0, 0, width, px * 1.4), QString(), word, px, Qt::white), 2,
            QPointF(width * 0.08, h * 0.15));
    const double side = h * 0.2;
    const int square = w.defineRect(QRectF(0, 0, side, side), Qt::white);
    const int frames = std::max(4, int(seconds * kRate));
    for (int f = 0; f < frames; ++f) {
        // First frame only: a link action opening the given address in a new window, and a Stop
        // action that holds the playhead on that frame.
        if (f == 0 && !opens.isEmpty()) w.doAction(Actions().getUrl(opens, QStringLiteral("_blank")));
        if (f == 0 && stops) w.doAction(Actions().op(Actions::Stop));
        if (f > 0) w.remove(3);
        // The square is replaced at depth 3 each frame at x = (width − side) · f / (frames − 1),
        // reaching the right edge on the last frame. Because frames ≥ 4, the divisor is never
        // zero.
        w.place(square, 3, QPointF((width - side) * f / (frames - 1), h * 0.7));
        w.showFrame();
    }
    return w.finish(swf::Packing::Zlib);
}

} // namespace station::demo
