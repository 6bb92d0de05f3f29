#pragma once
// Looking at a part of the real screen (the root window, as the viewers see it) again and again while the program
// runs: every pixel there must be one of the colours allowed (the programme's, the movie's own), never the key
// colour, a button face or a black box.
#include "overlays/overlay_window.h"
#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace station::testing {

inline bool nearColour(QColor a, QColor b, int tolerance = 48)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Looks at `area` every 50 ms for `ms`, or until `enough` says so of a look. Returns what was wrong with the first
// look that showed a colour `fits` refused, "not seen ..." when `enough` never said so, or "".
inline std::string watchScreen(const QRect& area, int ms, const std::function<bool(QColor)>& fits,
                               const std::function<bool(const QImage&)>& enough = {})
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (fits(c)) continue;
                return "at " + std::to_string(t.elapsed()) + " ms, pixel " + std::to_string(x) + "," +
                       std::to_string(y) + " shows " + c.name().toStdString() +
                       (nearColour(c, kOverlayKey, 16) ? " (the key colour)" : "");
            }
        if (enough && enough(shot)) return {};
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return enough ? "not seen within " + std::to_string(ms) + " ms" : std::string();
}

// Every pixel must be near one of the colours allowed.
inline std::string watchScreen(const QRect& area, int ms, const std::vector<QColor>& allowed,
                               const std::function<bool(const QImage&)>& enough = {})
{
    return watchScreen(
        area, ms,
        [&](QColor c) { return std::any_of(allowed.begin(), allowed.end(), [&](QColor m) { return nearColour(c, m); }); },
        enough);
}

// A look is enough once the pixel at `at` (in the area) shows `c`.
inline std::function<bool(const QImage&)> seenAt(QColor c, QPoint at)
{
    return [c, at](const QImage& shot) { return nearColour(shot.pixelColor(at), c); };
}

} // namespace station::testing
