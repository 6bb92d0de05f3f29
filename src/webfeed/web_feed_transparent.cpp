/*
 * Alpha 0..255 maps to desktop opacity 0.0..1.0, so 128 gives about 0.5.
 */
#include "web_feed_transparent.h"
#include "platform/platform.h"

namespace station {

int SetTransparent(QWidget* window, int alpha)
{
    if (alpha < 0 || alpha > 255) return kAlphaOutOfRange;
    if (!window) return kTransparentFailed;
    platform().desktop().setOpacity(window, alpha / 255.0);
    return kTransparentApplied;
}

} // namespace station
