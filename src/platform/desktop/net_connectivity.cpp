#include "net_connectivity.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace station {

namespace {

constexpr unsigned kRouteUp = 0x1;        // RTF_UP
constexpr unsigned kRouteReject = 0x200;  // RTF_REJECT: an "unreachable" route leads nowhere
constexpr unsigned long kPointToPoint = 0x10;   // IFF_POINTOPOINT
constexpr long kTypePpp = 512;                  // ARPHRD_PPP

// The first line of a small file below <sysNet>/<ifname>/, without its line end; false when there is none.
bool readInterfaceFile(const QByteArray& sysNet, const char* ifname, const char* file, char* out, size_t size)
{
    char path[512];
    if (std::snprintf(path, sizeof path, "%s/%s/%s", sysNet.constData(), ifname, file) >= int(sizeof path)) return false;
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    const bool read = std::fgets(out, int(size), f) != nullptr;
    std::fclose(f);
    return read;
}

bool interfaceUp(const QByteArray& sysNet, const char* ifname)
{
    char state[32] = {};
    if (!readInterfaceFile(sysNet, ifname, "operstate", state, sizeof state)) return false;
    // "unknown" is what many virtual and point-to-point links report while they carry traffic.
    return std::strncmp(state, "up", 2) == 0 || std::strncmp(state, "unknown", 7) == 0;
}

// A point-to-point link (ppp, a mobile modem, a tunnel) is what the system called a modem connection. The
// interface flags say so; the link type of a ppp interface says so where the flags cannot be read.
bool pointToPoint(const QByteArray& sysNet, const char* ifname)
{
    char text[32] = {};
    if (readInterfaceFile(sysNet, ifname, "flags", text, sizeof text))
        return (std::strtoul(text, nullptr, 16) & kPointToPoint) != 0;
    if (readInterfaceFile(sysNet, ifname, "type", text, sizeof text)) return std::strtol(text, nullptr, 10) == kTypePpp;
    return false;
}

bool usable(const QByteArray& sysNet, const char* ifname)
{
    return std::strcmp(ifname, "lo") != 0 && interfaceUp(sysNet, ifname);
}

// The interface of the first usable IPv4 default route: "Iface Destination Gateway Flags ..." after a line of
// column names, numbers in hex.
bool defaultRoute4(const QByteArray& file, const QByteArray& sysNet, char* ifname)
{
    FILE* f = std::fopen(file.constData(), "r");
    if (!f) return false;
    char line[512];
    bool first = true, found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        if (first) { first = false; continue; }   // column names
        // Most lines lead to a network, not to the default destination 00000000: passed over without parsing.
        const char* destText = std::strpbrk(line, " \t");
        if (destText && std::strncmp(destText + std::strspn(destText, " \t"), "00000000", 8) != 0) continue;
        unsigned dest = 1, gateway = 0, rflags = 0;
        if (std::sscanf(line, "%63s %x %x %x", ifname, &dest, &gateway, &rflags) != 4) continue;
        if (dest != 0 || !(rflags & kRouteUp)) continue;
        found = usable(sysNet, ifname);
    }
    std::fclose(f);
    return found;
}

// The interface of the first usable IPv6 default route: "dest plen src plen next-hop metric refcnt use flags
// iface", no column names, numbers in hex; a default route has the prefix length 0.
bool defaultRoute6(const QByteArray& file, const QByteArray& sysNet, char* ifname)
{
    FILE* f = std::fopen(file.constData(), "r");
    if (!f) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        // The kernel writes the destination as 32 hex digits and its prefix length right after: most lines are no
        // default route and are passed over without parsing them.
        if (std::strlen(line) > 35 && line[32] == ' ' && !(line[33] == '0' && line[34] == '0')) continue;
        unsigned prefix = 1, rflags = 0;
        if (std::sscanf(line, "%*s %x %*s %*s %*s %*s %*s %*s %x %63s", &prefix, &rflags, ifname) != 3) continue;
        if (prefix != 0 || !(rflags & kRouteUp) || (rflags & kRouteReject)) continue;
        found = usable(sysNet, ifname);
    }
    std::fclose(f);
    return found;
}

} // namespace

NetConnectivity::NetConnectivity(QString procRoot, QString sysRoot)
    : route4_((procRoot + QStringLiteral("/net/route")).toLocal8Bit()),
      route6_((procRoot + QStringLiteral("/net/ipv6_route")).toLocal8Bit()),
      sysNet_((sysRoot + QStringLiteral("/class/net")).toLocal8Bit())
{
}

bool NetConnectivity::query(quint32& flags, QString& name)
{
    flags = connOffline;
    name.clear();
    char ifname[64] = {};
    // The IPv6 table is read only when IPv4 has no way out, so the usual answer costs one small file.
    if (!defaultRoute4(route4_, sysNet_, ifname) && !defaultRoute6(route6_, sysNet_, ifname)) return false;
    name = QString::fromLocal8Bit(ifname);
    flags = pointToPoint(sysNet_, ifname) ? connModem : connLan;
    return true;
}

} // namespace station
