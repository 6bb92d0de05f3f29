/*
 * Converts between widget pixels and the layout's twips, using the X ratio for horizontal values
 * and the Y ratio for vertical ones. Both ratios are read from the platform's monitors on each
 * call. A null widget reads as 0 and is ignored by every setter. heldFormLeft clamps a stored left
 * edge to a range taken from the virtual screen and the window's frame width.
 */
#include "twips_geometry.h"
#include <QLabel>
#include "platform/platform.h"
#include "platform/twips.h"
#include <QWidget>
#include <algorithm>

namespace station::tw {

double perPixelX() { return platform().monitors().twipsPerPixelX(); }
double perPixelY() { return platform().monitors().twipsPerPixelY(); }

// The widget's pixel position or size is scaled by the current ratio, so a ratio change shows at
// the next read.
double Left(const QWidget* w) { return w ? pixelsToTwips(w->x(), perPixelX()) : 0; }
double Top(const QWidget* w) { return w ? pixelsToTwips(w->y(), perPixelY()) : 0; }
double Width(const QWidget* w) { return w ? pixelsToTwips(w->width(), perPixelX()) : 0; }
double Height(const QWidget* w) { return w ? pixelsToTwips(w->height(), perPixelY()) : 0; }

void setLeft(QWidget* w, double twips)
{
    // Only x changes: the current pixel y is kept, not converted to twips and back.
    if (w) w->move(twipsToPixels(twips, perPixelX()), w->y());
}

void setTop(QWidget* w, double twips)
{
    if (w) w->move(w->x(), twipsToPixels(twips, perPixelY()));
}

void setWidth(QWidget* w, double twips)
{
    if (!w || twips < 0) return;
    w->resize(twipsToPixels(twips, perPixelX()), w->height());
}

void setHeight(QWidget* w, double twips)
{
    if (!w || twips < 0) return;
    w->resize(w->width(), twipsToPixels(twips, perPixelY()));
}

void move(QWidget* w, double left, double top)
{
    if (w) w->move(twipsToPixels(left, perPixelX()), twipsToPixels(top, perPixelY()));
}

void setGeometry(QWidget* w, double left, double top, double width, double height)
{
    // Each ratio is read once and used for both coordinates of its axis.
    const double x = perPixelX(), y = perPixelY();
    if (w) w->setGeometry(twipsToPixels(left, x), twipsToPixels(top, y), twipsToPixels(width, x), twipsToPixels(height, y));
}

double heldFormLeft(const QWidget* w, const convert::StoredValue& stored)
{
    const Monitors& m = platform().monitors();
    const QRect screen = m.virtualScreen();
    // The stored value counts from the primary monitor's left edge, so the virtual screen's edges
    // are shifted by that origin before scaling.
    const int origin = m.primary().monitor.left();
    // A null widget counts as width 0, so the range is then the whole screen span in twips.
    const int width = w ? w->frameGeometry().width() : 0;
    // At least half of the window stays on the screen: an overlay the operator dragged partly past an edge keeps
    // its place, one sent far off by a hand-edited value comes back.
    const double lo = (screen.left() - origin - width / 2.0) * perPixelX();
    // Example: screen left 0 and width 1920, origin 0, frame width 800, 15 twips per pixel: lo =
    // (0 - 0 - 400) * 15 = -6000, hi = (1920 - 400) * 15 = 22800.
    const double hi = std::max(lo, (screen.left() + screen.width() - origin - width / 2.0) * perPixelX());
    return convert::heldNumber(stored, lo, hi);
}

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width)
{
    // The label is made with parent as its Qt parent, so parent owns it; place returns it as a
    // QLabel.
    return place(new QLabel(text, parent), left, top, width, 255);
}

} // namespace station::tw
