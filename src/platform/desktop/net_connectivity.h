#pragma once
#include "platform/connectivity.h"

namespace station {

// Connected means: an interface other than loopback that is up and carries a default route. The routing table
// is a small kernel file, so the answer costs microseconds (the control window asks every second).
class NetConnectivity : public Connectivity {
public:
    explicit NetConnectivity(QString routeFile = QStringLiteral("/proc/net/route"),
                             QString sysNet = QStringLiteral("/sys/class/net"));
    bool query(quint32& flags, QString& name) override;

private:
    QString routeFile_, sysNet_;
};

} // namespace station
