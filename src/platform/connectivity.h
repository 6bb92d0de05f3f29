#pragma once
// Whether the PC has a network connection, asked afresh at every call.
#include <QString>

namespace station {

enum ConnFlags : quint32 { connModem = 1, connLan = 2, connProxy = 4, connOffline = 32 };

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // true when connected; flags and name as the system gives them.
    virtual bool query(quint32& flags, QString& name) = 0;
};

} // namespace station
