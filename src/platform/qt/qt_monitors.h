#pragma once
#include "platform/monitors.h"

namespace station {

// Monitors from Qt's screens, the primary first and the others from left to right, top to bottom: the order stays
// the same from one call to the next while the screens do.
class QtMonitors : public Monitors {
public:
    QList<MonitorInfo> list() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
};

} // namespace station
