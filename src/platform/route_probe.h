#pragma once

#include "core/connection/connection_probe.h"

#include <QString>

// Online means a default route that is up. The connection is named after the route's
// interface: Ethernet and wireless interfaces as "LAN-" + interface name, everything else
// (ppp, wwan, USB mobile broadband and tethered phones, …) by the interface name alone. A
// tunnel (WireGuard, tun, GRE, …) is named after the interface that carries it where the
// routes tell, else after itself, which is no LAN. Reads only a few small files from the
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
    // Whether the interface is an Ethernet or wireless one of the local network.
    bool IsLocalNetwork(const QString& interfaceName) const;
    bool IsTunnel(const QString& interfaceName) const;
    // The interface that carries a tunnel's packets, or the empty text when unknown.
    QString TunnelCarrier(const QString& tunnel) const;

private:
    QString InterfaceDirectory(const QString& interfaceName) const;

    QString m_procRoot;
    QString m_sysRoot;
};
