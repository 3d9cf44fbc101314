#pragma once

#include <QString>

// The platform's view of the machine's Internet access. Queries must be cheap and must not
// block: an autostart run asks twice a second.
class ConnectionProbe
{
public:
    virtual ~ConnectionProbe() = default;
    // 0: no usable Internet library, 4: online state only, 5: online state and connection name.
    virtual int ComponentLevel() const = 0;
    // Whether the machine is online; at level 5 also the connection's name ("LAN-…" for a
    // local network).
    virtual bool Connected(QString* connectionName) const = 0;
};
