#pragma once
// Overlays stay above the output window. A window manager keeps an on-top window above the others; with none, the
// window mapped last lies on top, so a window shown later (the output at start-up, or shown again from the menu)
// would cover the overlays. Registered windows are raised again whenever another top-level window is shown.
class QWidget;

namespace station {

// Registers the window (until it is destroyed).
void keepAboveOthers(QWidget* window);

} // namespace station
