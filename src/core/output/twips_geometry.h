#pragma once
// Positions and sizes of windows and controls in twips, read and set the way the station's layout code thinks of
// them. Widgets keep pixels; a length set in twips lands on the nearest whole pixel (halves to even), so reading it
// back gives the pixel-exact length, as controls of the original forms runtime did. The twips per pixel come from the
// platform's monitors (15 at 96 DPI). For a top-level window, Left and Top are its position on the virtual screen.
#include "core/convert/value_notes.h"
class QLabel;
class QString;
class QWidget;

namespace station::tw {

double perPixelX();
double perPixelY();

double Left(const QWidget* w);
double Top(const QWidget* w);
double Width(const QWidget* w);
double Height(const QWidget* w);

// A negative width or height is refused (the control keeps its size), as the forms runtime refused it.
void setLeft(QWidget* w, double twips);
void setTop(QWidget* w, double twips);
void setWidth(QWidget* w, double twips);
void setHeight(QWidget* w, double twips);
void move(QWidget* w, double left, double top);
// Place and size at once, as a form's design gives them.
void setGeometry(QWidget* w, double left, double top, double width, double height);

// A stored left edge of a top-level window (twips from the primary monitor's left edge, as FormLeft counts it),
// held so that at least half of the window stays on the screen (the monitors together). A held value, or one that is no
// number, is named once on standard error with the edge used; a missing or empty one is 0, held too.
double heldFormLeft(const QWidget* w, const convert::StoredValue& stored);

// Layout code creates a control and places it in one line: place(new QPushButton(..), 120, 120, 1215, 375).
template <class W> W* place(W* w, double left, double top, double width, double height)
{
    setGeometry(w, left, top, width, height);
    return w;
}
// A label of the forms' one-line height (255 twips).
QLabel* label(QWidget* parent, const QString& text, double left, double top, double width);

} // namespace station::tw
