#pragma once

#include "core/connection_probe.h"

#include <QString>

// Online means a default route that is up. The connection is named after the route's
// interface: Ethernet and wireless interfaces as "LAN-" + interface name, everything else
// (ppp, wwan, tun, …) by the interface name alone. Reads only a few small files from the
// kernel's /proc and /sys trees; the roots are arguments so that tests can use fake trees.
class RouteProbe final : public ConnectionProbe
{
public:
    explicit RouteProbe(
        QString procRoot = QStringLiteral("/proc"), QString sysRoot = QStringLiteral("/sys"));

    int ComponentLevel() const override;
    bool Connected(QString* connectionName) const override;

    // The interface of the best default route (IPv4 first, then IPv6), or the empty text.
    QString DefaultRouteInterface() const;
    // Whether the interface is an Ethernet or wireless one.
    bool IsLocalNetwork(const QString& interfaceName) const;

private:
    QString m_procRoot;
    QString m_sysRoot;
};
