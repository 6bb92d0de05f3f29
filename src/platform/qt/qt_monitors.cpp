/*
 * Lists Qt's screens as MonitorInfo in a stable order and converts logical DPI into twips per
 * pixel. The handle is the QScreen pointer value.
 */
#include "qt_monitors.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace station {

QList<MonitorInfo> QtMonitors::list() const
{
    QList<MonitorInfo> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* s : QGuiApplication::screens()) {
        MonitorInfo m;
        m.handle = reinterpret_cast<quintptr>(s);
        m.deviceName = s->name();
        m.monitor = s->geometry();
        m.work = s->availableGeometry();
        m.primary = s == primary;
        out << m;
    }
    // The sort puts the primary screen first, then orders by left edge and then by top edge; it is
    // stable, so ties keep Qt's order.
    std::stable_sort(out.begin(), out.end(), [](const MonitorInfo& a, const MonitorInfo& b) {
        if (a.primary != b.primary) return a.primary;
        if (a.monitor.left() != b.monitor.left()) return a.monitor.left() < b.monitor.left();
        return a.monitor.top() < b.monitor.top();
    });
    return out;
}

double QtMonitors::twipsPerPixelX() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // An inch is 1440 twips, so 96 dpi gives 15. A missing screen counts as 96 dpi, and a dpi that
    // is zero or negative also gives 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double QtMonitors::twipsPerPixelY() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace station
