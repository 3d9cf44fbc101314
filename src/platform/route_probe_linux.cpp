#include "platform/route_probe.h"

#include "core/connection/internet_level.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <limits>
#include <utility>

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteGateway = 0x0002;
constexpr unsigned kRouteReject = 0x0200;
constexpr int kArphrdEther = 1;
// IPIP, IP6IP6, SIT, GRE, IP6GRE, and NONE (tun, WireGuard).
const QList<int> kTunnelTypes {768, 769, 776, 778, 823, 65534};
// USB network drivers of mobile broadband sticks and of phones that share their connection.
const QStringList kMobileUsbDrivers {QStringLiteral("cdc_ether"), QStringLiteral("rndis_host"),
    QStringLiteral("ipheth"), QStringLiteral("qmi_wwan"), QStringLiteral("cdc_mbim"),
    QStringLiteral("cdc_ncm")};
// A desktop has a handful of routes; a full routing table is no reason to stall the ticker.
constexpr int kMaxRouteLines = 65536;
constexpr qint64 kMaxLineLength = 1024;

QList<QByteArray> Fields(const QByteArray& line)
{
    QList<QByteArray> fields;
    for (const QByteArray& field : line.simplified().split(' ')) {
        if (!field.isEmpty())
            fields.append(field);
    }
    return fields;
}

template <typename Visit> void ForEachLine(const QString& path, Visit visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Files under /proc report a size of 0 and atEnd() from the start: read until nothing
    // comes.
    for (int count = 0; count < kMaxRouteLines; ++count) {
        const QByteArray line = file.readLine(kMaxLineLength);
        if (line.isEmpty())
            break;
        visit(line);
    }
}

struct Route
{
    QString interfaceName;
    qulonglong metric = 0;
    bool isDefault = false; // to anywhere
    bool viaGateway = false; // to a single host through a gateway, as a tunnel's endpoint
};

// Where a kernel route table keeps what is read of a line. Only routes that are up and
// usable count.
struct RouteLayout
{
    qsizetype fields; // a line has at least this many
    int interfaceAt;
    int flagsAt;
    int metricAt;
    int metricBase;
    int destinationAt;
    int prefixAt; // the prefix length, or the mask
    QByteArray anyDestination;
    QByteArray anyPrefix; // with anyDestination: a default route
    QByteArray hostPrefix; // a route to a single host
    bool skipLoopback;
};

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT,
// addresses and flags in hex, the first line a header.
const RouteLayout kIpv4Routes {.fields = 8,
    .interfaceAt = 0,
    .flagsAt = 3,
    .metricAt = 6,
    .metricBase = 10,
    .destinationAt = 1,
    .prefixAt = 7,
    .anyDestination = "00000000",
    .anyPrefix = "00000000",
    .hostPrefix = "FFFFFFFF",
    .skipLoopback = false};
// /proc/net/ipv6_route: destination, its prefix length, source, its prefix length, next hop,
// metric, use count, reference count, flags, interface; numbers in hex, no header. The
// kernel lists an unreachable ::/0 on "lo" that must not count.
const RouteLayout kIpv6Routes {.fields = 10,
    .interfaceAt = 9,
    .flagsAt = 8,
    .metricAt = 5,
    .metricBase = 16,
    .destinationAt = 0,
    .prefixAt = 1,
    .anyDestination = QByteArray(32, '0'),
    .anyPrefix = "00",
    .hostPrefix = "80",
    .skipLoopback = true};

QList<Route> Routes(const QString& path, const RouteLayout& layout)
{
    QList<Route> routes;
    ForEachLine(path, [&](const QByteArray& line) {
        const QList<QByteArray> f = Fields(line);
        if (f.size() < layout.fields || (layout.skipLoopback && f[layout.interfaceAt] == "lo"))
            return;
        bool flagsOk = false;
        bool metricOk = false;
        const uint flags = f[layout.flagsAt].toUInt(&flagsOk, 16);
        const qulonglong metric = f[layout.metricAt].toULongLong(&metricOk, layout.metricBase);
        if (!flagsOk || !metricOk || !(flags & kRouteUp) || (flags & kRouteReject))
            return;
        const QByteArray& prefix = f[layout.prefixAt];
        const bool isDefault
            = f[layout.destinationAt] == layout.anyDestination && prefix == layout.anyPrefix;
        const bool hostViaGateway = (flags & kRouteGateway) && prefix == layout.hostPrefix;
        if (isDefault || hostViaGateway)
            routes.append(
                {QString::fromUtf8(f[layout.interfaceAt]), metric, isDefault, hostViaGateway});
    });
    return routes;
}

// The route of the lowest metric that passes the test; the first of equal ones.
template <typename Accept> QString BestRoute(const QList<Route>& routes, Accept accept)
{
    const Route* best = nullptr;
    for (const Route& route : routes) {
        if (accept(route) && (!best || route.metric < best->metric))
            best = &route;
    }
    return best ? best->interfaceName : QString();
}

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(4096);
}

bool UsableInterfaceName(const QString& name)
{
    // The name comes from a kernel table, but it still becomes part of a path.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

QByteArray DeviceType(const QByteArray& uevent)
{
    for (const QByteArray& line : uevent.split('\n')) {
        if (line.startsWith("DEVTYPE="))
            return line.mid(8).trimmed();
    }
    return QByteArray();
}

} // namespace

RouteProbe::RouteProbe(QString procRoot, QString sysRoot)
    : m_procRoot(std::move(procRoot))
    , m_sysRoot(std::move(sysRoot))
{ }

int RouteProbe::ComponentLevel() const
{
    return OnlineStateAndName;
}

QString RouteProbe::DefaultRouteInterface() const
{
    const auto isDefault = [](const Route& route) { return route.isDefault; };
    const QString ipv4
        = BestRoute(Routes(m_procRoot + QStringLiteral("/net/route"), kIpv4Routes), isDefault);
    if (!ipv4.isEmpty())
        return ipv4;
    return BestRoute(
        Routes(m_procRoot + QStringLiteral("/net/ipv6_route"), kIpv6Routes), isDefault);
}

QString RouteProbe::InterfaceDirectory(const QString& interfaceName) const
{
    return m_sysRoot + QStringLiteral("/class/net/") + interfaceName;
}

bool RouteProbe::IsTunnel(const QString& interfaceName) const
{
    if (!UsableInterfaceName(interfaceName))
        return false;
    const QString dir = InterfaceDirectory(interfaceName);
    if (QFileInfo::exists(dir + QStringLiteral("/tun_flags")))
        return true; // tun and tap
    if (DeviceType(ReadSmallFile(dir + QStringLiteral("/uevent"))) == "wireguard")
        return true;
    bool ok = false;
    const int type = ReadSmallFile(dir + QStringLiteral("/type")).trimmed().toInt(&ok);
    return ok && kTunnelTypes.contains(type);
}

bool RouteProbe::IsLocalNetwork(const QString& interfaceName) const
{
    if (!UsableInterfaceName(interfaceName))
        return false;
    const QString dir = InterfaceDirectory(interfaceName);
    const QByteArray devType = DeviceType(ReadSmallFile(dir + QStringLiteral("/uevent")));
    if (devType == "wlan" || QFileInfo::exists(dir + QStringLiteral("/wireless"))
        || QFileInfo::exists(dir + QStringLiteral("/phy80211")))
        return true;
    // Mobile broadband sticks and phones shared over USB pose as Ethernet, yet they are just
    // the metered connections the LAN option exists for; so do tun/tap tunnels.
    if (devType == "wwan" || IsTunnel(interfaceName))
        return false;
    const QString driver = QFileInfo(dir + QStringLiteral("/device/driver")).symLinkTarget();
    if (!driver.isEmpty() && kMobileUsbDrivers.contains(QFileInfo(driver).fileName()))
        return false;
    bool ok = false;
    const int type = ReadSmallFile(dir + QStringLiteral("/type")).trimmed().toInt(&ok);
    return ok && type == kArphrdEther;
}

QString RouteProbe::TunnelCarrier(const QString& tunnel) const
{
    // The tunnel's packets leave through another interface: the one of a default route that
    // is not a tunnel (wg-quick and OpenVPN keep it), else the one of the gateway route to
    // the tunnel's endpoint.
    QList<Route> routes = Routes(m_procRoot + QStringLiteral("/net/route"), kIpv4Routes);
    routes += Routes(m_procRoot + QStringLiteral("/net/ipv6_route"), kIpv6Routes);
    const auto carrier = [&](const Route& route) {
        return route.interfaceName != tunnel && !IsTunnel(route.interfaceName);
    };
    const QString viaDefault
        = BestRoute(routes, [&](const Route& route) { return route.isDefault && carrier(route); });
    if (!viaDefault.isEmpty())
        return viaDefault;
    return BestRoute(
        routes, [&](const Route& route) { return route.viaGateway && carrier(route); });
}

bool RouteProbe::Connected(QString* connectionName) const
{
    QString interfaceName = DefaultRouteInterface();
    if (IsTunnel(interfaceName)) {
        // Named by what carries it; a tunnel whose carrier is unknown is not a LAN.
        const QString carrier = TunnelCarrier(interfaceName);
        if (!carrier.isEmpty())
            interfaceName = carrier;
    }
    QString name;
    if (!interfaceName.isEmpty())
        name = IsLocalNetwork(interfaceName) ? QStringLiteral("LAN-") + interfaceName
                                             : interfaceName;
    if (connectionName)
        *connectionName = name;
    return !name.isEmpty();
}
