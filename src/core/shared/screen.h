#pragma once
// The screen as the windows measure it: the primary monitor, in twips. Window positions are in twips from the
// primary monitor's top-left corner; sizes include the window frame for the position and exclude it for the size,
// the way Qt moves (frame) and resizes (client) a window.
#include <QtGlobal>

class QWidget;

namespace station::shared {

double TwipsPerPixelX();
double TwipsPerPixelY();
double ScreenWidth();     // twips
double ScreenHeight();    // twips

// A window's frame position and its outer size, in twips.
double FormLeft(const QWidget* w);
double FormTop(const QWidget* w);
double FormWidth(const QWidget* w);
double FormHeight(const QWidget* w);
// Moves a window so that its frame's left (top) edge lies at the given twips.
void SetFormLeft(QWidget* w, double twips);
void SetFormTop(QWidget* w, double twips);

} // namespace station::shared
