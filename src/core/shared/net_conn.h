#pragma once
// CNetConn: whether the PC has a network connection, its kind and its name. It keeps no state: every member asks
// the platform's connectivity afresh (cheap enough for the control window's question every second).
#include <QString>

namespace station {

class CNetConn {
public:
    bool IsConnected() const;                 // true exactly when the system reports a connection
    quint32 ConnType() const;                 // the connection flags (1 modem, 2 LAN, 4 proxy, 32 offline, others as given)
    // The first kind the flags carry, in this order: 2 "LAN", 1 "Modem", 4 "Proxy", 32 "Offline"; "" for none.
    static QString ConnTypeDevice(quint32 flags);
    QString ConnName() const;                 // the connection's name; "" when the system gives none
    void HangUp();

private:
    static bool GetConnState(quint32& flags, QString& name);
};

} // namespace station
