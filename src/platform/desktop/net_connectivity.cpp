#include "net_connectivity.h"
#include <cstdio>
#include <cstring>

namespace station {

NetConnectivity::NetConnectivity(QString routeFile, QString sysNet)
    : routeFile_(std::move(routeFile)), sysNet_(std::move(sysNet))
{
}

static bool interfaceUp(const QString& sysNet, const char* ifname)
{
    const QByteArray path = (sysNet + QLatin1Char('/') + QLatin1String(ifname) + QStringLiteral("/operstate")).toLocal8Bit();
    FILE* f = std::fopen(path.constData(), "r");
    if (!f) return false;
    char state[32] = {};
    const bool read = std::fgets(state, sizeof state, f) != nullptr;
    std::fclose(f);
    // "unknown" is what many virtual and point-to-point links report while they carry traffic.
    return read && (std::strncmp(state, "up", 2) == 0 || std::strncmp(state, "unknown", 7) == 0);
}

bool NetConnectivity::query(quint32& flags, QString& name)
{
    flags = connOffline;
    name.clear();
    FILE* f = std::fopen(routeFile_.toLocal8Bit().constData(), "r");
    if (!f) return false;
    char line[512];
    bool first = true;
    bool connected = false;
    while (std::fgets(line, sizeof line, f)) {
        if (first) { first = false; continue; }   // column names
        char ifname[64] = {};
        unsigned dest = 1, gateway = 0, rflags = 0;
        if (std::sscanf(line, "%63s %x %x %x", ifname, &dest, &gateway, &rflags) != 4) continue;
        constexpr unsigned kRouteUp = 0x1;
        if (dest != 0 || !(rflags & kRouteUp) || std::strcmp(ifname, "lo") == 0) continue;
        if (!interfaceUp(sysNet_, ifname)) continue;
        connected = true;
        name = QString::fromLocal8Bit(ifname);
        break;
    }
    std::fclose(f);
    if (connected) flags = connLan;
    return connected;
}

} // namespace station
