#pragma once
#include "platform/connectivity.h"

namespace station {

// Connected means: an interface other than loopback that is up and carries a default route, IPv4
// (<proc>/net/route) or, when there is none, IPv6 (<proc>/net/ipv6_route, a route of prefix length 0). The
// connection is a modem (flag 1) when that interface is a point-to-point link (ppp, a mobile modem, a tunnel),
// otherwise a LAN (flag 2). The routing tables are small kernel files, so the answer costs microseconds (the
// control window asks every second). The roots are parameters so that tests can give folders of their own.
class NetConnectivity : public Connectivity {
public:
    explicit NetConnectivity(QString procRoot = QStringLiteral("/proc"), QString sysRoot = QStringLiteral("/sys"));
    bool query(quint32& flags, QString& name) override;

private:
    QByteArray route4_, route6_, sysNet_;   // file and folder names, encoded once
};

} // namespace station
