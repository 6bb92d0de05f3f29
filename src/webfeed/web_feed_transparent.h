#pragma once
// SetTransparent: the web-feed window's opacity. Alpha 255 is opaque, 0 invisible. Without a compositing manager
// the window stays opaque on the screen, though the result is the same.
class QWidget;

namespace station {

enum SetTransparentResult { kTransparentApplied = 0, kAlphaOutOfRange = 1, kTransparentFailed = 2 };

// 0 applied; 1 Alpha outside 0..255 (nothing changes); 2 there is no window to apply it to.
int SetTransparent(QWidget* window, int alpha);

} // namespace station
