#pragma once
// The desktop's monitors in a stable order, in pixels.
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace station {

struct MonitorInfo {
    quintptr handle = 0;
    QString deviceName;
    QRect monitor;     // the whole monitor
    QRect work;        // without panels and docks
    bool primary = false;
};

class Monitors {
public:
    virtual ~Monitors() = default;
    virtual QList<MonitorInfo> list() const = 0;
    virtual double twipsPerPixelX() const = 0;   // 1440 / logical DPI; 15 at 96 DPI
    virtual double twipsPerPixelY() const = 0;
    QRect virtualScreen() const
    {
        QRect r;
        for (const auto& m : list()) r = r.united(m.monitor);
        return r;
    }
    // The monitor holding the point, or the nearest one; -1 with no monitors.
    int indexOfPoint(const QPoint& p) const;
    MonitorInfo primary() const;
};

} // namespace station
