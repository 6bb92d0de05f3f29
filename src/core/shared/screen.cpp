/*
 * Converts window geometry between pixels and twips, using the platform's twips per pixel and, for
 * top-level windows, the primary monitor's top-left corner as origin.
 */
#include "screen.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QWidget>

namespace station::shared {

namespace {
QPoint primaryOrigin() { return platform().monitors().primary().monitor.topLeft(); }
// Child windows (inside the control window) count from their parent's client area, top-level ones from the
// primary monitor.
QPoint origin(const QWidget* w) { return w->isWindow() ? primaryOrigin() : QPoint(0, 0); }
} // namespace

double TwipsPerPixelX()
{
    const double t = platform().monitors().twipsPerPixelX();
    // A zero or negative ratio from the platform falls back to 15 twips per pixel.
    return t > 0 ? t : 15;
}

double TwipsPerPixelY()
{
    const double t = platform().monitors().twipsPerPixelY();
    return t > 0 ? t : 15;
}

double ScreenWidth() { return platform().monitors().primary().monitor.width() * TwipsPerPixelX(); }
double ScreenHeight() { return platform().monitors().primary().monitor.height() * TwipsPerPixelY(); }

double FormLeft(const QWidget* w) { return (w->pos().x() - origin(w).x()) * TwipsPerPixelX(); }
double FormTop(const QWidget* w) { return (w->pos().y() - origin(w).y()) * TwipsPerPixelY(); }
double FormWidth(const QWidget* w) { return w->frameGeometry().width() * TwipsPerPixelX(); }
double FormHeight(const QWidget* w) { return w->frameGeometry().height() * TwipsPerPixelY(); }

void SetFormLeft(QWidget* w, double twips)
{
    // Only x changes. Example: 15 twips per pixel, primary monitor at x 1920, 3000 twips:
    // twipsToPixels gives 200, so the frame moves to x 2120.
    w->move(origin(w).x() + twipsToPixels(twips, TwipsPerPixelX()), w->pos().y());
}

void SetFormTop(QWidget* w, double twips)
{
    w->move(w->pos().x(), origin(w).y() + twipsToPixels(twips, TwipsPerPixelY()));
}

} // namespace station::shared
