#pragma once
// The desktop's monitors as the station places windows on them: cMonitor is one monitor's rectangles in pixels of
// the virtual screen, cMonitors the list in the platform's enumeration order (which stays the same from one
// enumeration to the next; callers pick monitors by their 1-based place in it).
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace station {

struct MonitorInfo;
class cMonitors;
void EnumMonitors(cMonitors& list);

class cMonitor {
public:
    bool IsPrimary() const { return primary_; }
    quintptr hMonitor() const { return handle_; }
    QString Name() const { return name_; }
    int Left() const { return monitor_.left; }
    int Top() const { return monitor_.top; }
    int Width() const { return monitor_.right - monitor_.left; }
    int Height() const { return monitor_.bottom - monitor_.top; }
    int WorkLeft() const { return work_.left; }
    int WorkTop() const { return work_.top; }
    int WorkWidth() const { return work_.right - work_.left; }
    int WorkHeight() const { return work_.bottom - work_.top; }

private:
    friend class cMonitors;
    void InitMonitor(const MonitorInfo& info);
    struct Rect { int left = 0, top = 0, right = 0, bottom = 0; };
    quintptr handle_ = 0;
    QString name_;
    Rect monitor_, work_;
    bool primary_ = false;
};

class cMonitors {
public:
    cMonitors();                                   // enumerates at once (Refresh)
    ~cMonitors();
    cMonitors(const cMonitors&) = delete;
    cMonitors& operator=(const cMonitors&) = delete;

    int AllMonitorsSame() const;                   // non-zero when every monitor has the same colour format
    // A fresh object for the monitor holding the point / the window, or none (no nearest-monitor fall-back).
    std::shared_ptr<cMonitor> MonitorForPoint(int x, int y) const;
    std::shared_ptr<cMonitor> MonitorForWindow(const QWidget* window) const;
    int VirtualScreenLeft() const;
    int VirtualScreenTop() const;
    int VirtualScreenWidth() const;
    int VirtualScreenHeight() const;
    int DisplayMonitorCount() const;
    int MonitorCount() const { return int(list_.size()); }
    // The listed object at the 1-based index, or none outside the list.
    std::shared_ptr<cMonitor> Monitor(int index) const;
    void Refresh();

private:
    friend void EnumMonitors(cMonitors& list);
    void AddMonitor(const MonitorInfo& info);
    std::vector<std::shared_ptr<cMonitor>> list_;
};

// mMonitors: fills a list by enumerating the platform's monitors. EnumMonitorsTarget is the list last filled.
extern cMonitors* EnumMonitorsTarget;
void EnumMonitors(cMonitors& list);

} // namespace station
