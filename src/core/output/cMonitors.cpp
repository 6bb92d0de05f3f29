/*
 * Turns the platform's monitor list into cMonitor objects. Refresh empties the list and refills it
 * through EnumMonitors, which records the target in EnumMonitorsTarget and calls AddMonitor once
 * for each platform entry. MonitorForPoint and MonitorForWindow ask the platform afresh and return
 * new objects that are not in the list. VirtualScreenLeft and VirtualScreenTop read the kept list,
 * whereas VirtualScreenWidth, VirtualScreenHeight and DisplayMonitorCount read the platform
 * directly, so the two groups can differ until Refresh runs again.
 */
#include "cMonitors.h"
#include "platform/platform.h"
#include <QWidget>

namespace station {

cMonitors* EnumMonitorsTarget = nullptr;

void cMonitor::InitMonitor(const MonitorInfo& info)
{
    handle_ = info.handle;
    name_ = info.deviceName;
    // The device name is cut at its first NUL character; a name without one is kept whole.
    const int nul = name_.indexOf(QChar(0));
    if (nul >= 0) name_.truncate(nul);
    // QRect's right and bottom are the last pixel inside; the monitor rectangles end one past it.
    monitor_ = {info.monitor.left(), info.monitor.top(), info.monitor.left() + info.monitor.width(),
                info.monitor.top() + info.monitor.height()};
    // For example, a work area at left 0 with width 1920 stores right 1920, so WorkWidth gives
    // 1920 again.
    work_ = {info.work.left(), info.work.top(), info.work.left() + info.work.width(),
             info.work.top() + info.work.height()};
    primary_ = info.primary;
}

cMonitors::cMonitors() { Refresh(); }

cMonitors::~cMonitors()
{
    // The global is cleared only when it points at this list; a pointer to another list is left
    // alone.
    if (EnumMonitorsTarget == this) EnumMonitorsTarget = nullptr;
}

int cMonitors::AllMonitorsSame() const { return 1; }   // Qt gives every screen the same pixel format

std::shared_ptr<cMonitor> cMonitors::MonitorForPoint(int x, int y) const
{
    for (const MonitorInfo& info : platform().monitors().list()) {
        // The first monitor in enumeration order whose rectangle holds the point wins.
        if (info.monitor.contains(x, y)) {
            auto m = std::make_shared<cMonitor>();
            m->InitMonitor(info);
            return m;
        }
    }
    return nullptr;
}

std::shared_ptr<cMonitor> cMonitors::MonitorForWindow(const QWidget* window) const
{
    if (!window) return nullptr;
    const QRect r(window->x(), window->y(), window->width(), window->height());
    // The monitor with the largest share of the window; none when the window touches no monitor.
    const MonitorInfo* best = nullptr;
    qint64 bestArea = 0;
    // The list is kept in a local, so best stays valid after the loop.
    const auto all = platform().monitors().list();
    for (const MonitorInfo& info : all) {
        const QRect i = info.monitor.intersected(r);
        const qint64 area = i.isEmpty() ? 0 : qint64(i.width()) * i.height();
        // The comparison is strict, so a tie keeps the earlier monitor. A window with 100 px on A
        // and 300 px on B goes to B.
        if (area > bestArea) best = &info, bestArea = area;
    }
    if (!best) return nullptr;
    auto m = std::make_shared<cMonitor>();
    m->InitMonitor(*best);
    return m;
}

int cMonitors::VirtualScreenLeft() const
{
    if (list_.empty()) return 0;
    int v = list_.front()->Left();
    // This is the smallest left edge of the kept monitors; a monitor placed at -1920 makes it
    // -1920.
    for (const auto& m : list_) v = std::min(v, m->Left());
    return v;
}

int cMonitors::VirtualScreenTop() const
{
    if (list_.empty()) return 0;
    int v = list_.front()->Top();
    for (const auto& m : list_) v = std::min(v, m->Top());
    return v;
}

int cMonitors::VirtualScreenWidth() const { return platform().monitors().virtualScreen().width(); }
int cMonitors::VirtualScreenHeight() const { return platform().monitors().virtualScreen().height(); }
int cMonitors::DisplayMonitorCount() const { return int(platform().monitors().list().size()); }

std::shared_ptr<cMonitor> cMonitors::Monitor(int index) const
{
    // The index is 1-based, so both 0 and MonitorCount()+1 give none.
    if (index < 1 || index > MonitorCount()) return nullptr;
    return list_[size_t(index - 1)];
}

void cMonitors::Refresh()
{
    // The list is emptied first, so a refresh does not append duplicates.
    list_.clear();
    EnumMonitors(*this);
}

void cMonitors::AddMonitor(const MonitorInfo& info)
{
    auto m = std::make_shared<cMonitor>();
    m->InitMonitor(info);
    list_.push_back(std::move(m));
}

void EnumMonitors(cMonitors& list)
{
    EnumMonitorsTarget = &list;
    for (const MonitorInfo& info : platform().monitors().list()) EnumMonitorsTarget->AddMonitor(info);
}

} // namespace station
