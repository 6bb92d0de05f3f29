#include "platform.h"
#include "platform/appfolder/app_folder.h"
#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace station {

namespace {
Platform* g_platform = nullptr;
}

void Platform::setAppPath(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    appPath_ = p;
    // The store and everything else that is no platform code find the station's files through the process-wide
    // program folder; it follows the platform that sets it, or that is installed.
    setAppFolder(p);
}

Platform& Platform::current()
{
    if (!g_platform) {
        std::fputs("station: no platform installed\n", stderr);
        std::abort();
    }
    return *g_platform;
}

bool Platform::installed() { return g_platform != nullptr; }
void Platform::install(Platform* p)
{
    g_platform = p;
    if (p) setAppFolder(p->appPath());
}

int Monitors::indexOfPoint(const QPoint& p) const
{
    const auto all = list();
    int best = -1;
    qint64 bestDist = 0;
    for (int i = 0; i < all.size(); ++i) {
        const QRect& r = all[i].monitor;
        if (r.contains(p)) return i;
        qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
        qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
        qint64 d = dx * dx + dy * dy;
        if (best < 0 || d < bestDist) best = i, bestDist = d;
    }
    return best;
}

MonitorInfo Monitors::primary() const
{
    const auto all = list();
    for (const auto& m : all)
        if (m.primary) return m;
    return all.isEmpty() ? MonitorInfo{} : all.first();
}

} // namespace station
