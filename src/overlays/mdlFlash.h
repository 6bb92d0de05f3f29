#pragma once
// Putting a movie into an overlay's movie control and switching an overlay's transparency.
#include <QString>

class QWidget;

namespace station {

class MovieControl;

namespace mdlFlash {

// Reads the movie's header first (a path that names no readable file is told to the operator then), gives the
// control the movie or picture, lays the control over the whole of Frm and makes Frm transparent.
void LoadFlashMovie(MovieControl& Flash, const QString& Path, QWidget* Frm);
// The same, for a window whose movie the operator changes: its transparency stays as the operator left it.
void ChangeFlashMovie(MovieControl& Flash, const QString& Path, QWidget* Frm);
// On: Frm's background becomes the key colour and vanishes on the screen. Off: the button-face background and the
// whole rectangle show again.
void MakeTransparent(QWidget* Frm, bool On);

} // namespace mdlFlash
} // namespace station
