#pragma once
// The two placement steps of MoveTo, in pixels of the virtual screen.
#include "cMonitors.h"
#include <QPoint>
#include <QSize>

namespace station::placement {

// Where a window at `window` goes on `target` when it keeps its offset from `current` (none: offset 0). An offset
// below 0 becomes 32.
QPoint keepOffset(const QPoint& window, const cMonitor* current, const cMonitor& target);
// The top-left corner that centres a window of `size` in the target's work area; a window larger than the work area
// goes to the work area's left or top edge.
QPoint centreInWork(const QSize& size, const cMonitor& target);

} // namespace station::placement
