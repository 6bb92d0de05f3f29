#include "net_conn.h"
#include "platform/platform.h"

namespace station {

bool CNetConn::GetConnState(quint32& flags, QString& name)
{
    flags = 0;
    name.clear();
    const bool connected = platform().connectivity().query(flags, name);
    // A name handed over with a terminating NUL ends there.
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    return connected;
}

bool CNetConn::IsConnected() const
{
    quint32 flags = 0;
    QString name;
    return GetConnState(flags, name);
}

quint32 CNetConn::ConnType() const
{
    quint32 flags = 0;
    QString name;
    GetConnState(flags, name);
    return flags;
}

QString CNetConn::ConnTypeDevice(quint32 flags)
{
    if (flags & connLan) return QStringLiteral("LAN");
    if (flags & connModem) return QStringLiteral("Modem");
    if (flags & connProxy) return QStringLiteral("Proxy");
    if (flags & connOffline) return QStringLiteral("Offline");
    return {};
}

QString CNetConn::ConnName() const
{
    quint32 flags = 0;
    QString name;
    GetConnState(flags, name);
    return name;
}

void CNetConn::HangUp()
{
    // Hanging up dial-up connections: this system keeps no dial-up connections of the program's own (network links
    // belong to the system's network manager), so there is nothing to hang up. Nothing in the program calls it.
}

} // namespace station
