#include "platform/route_probe.h"

#include "core/control_indices.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <limits>
#include <utility>

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;
constexpr int kArphrdEther = 1;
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

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT,
// addresses and flags in hex, the first line a header.
QString Ipv4DefaultInterface(const QString& path)
{
    QString best;
    qulonglong bestMetric = std::numeric_limits<qulonglong>::max();
    ForEachLine(path, [&](const QByteArray& line) {
        const QList<QByteArray> f = Fields(line);
        if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000")
            return;
        bool flagsOk = false;
        bool metricOk = false;
        const uint flags = f[3].toUInt(&flagsOk, 16);
        const qulonglong metric = f[6].toULongLong(&metricOk, 10);
        if (!flagsOk || !metricOk || !(flags & kRouteUp) || (flags & kRouteReject))
            return;
        if (best.isEmpty() || metric < bestMetric) {
            best = QString::fromUtf8(f[0]);
            bestMetric = metric;
        }
    });
    return best;
}

// /proc/net/ipv6_route: destination, its prefix length, source, its prefix length, next hop,
// metric, use count, reference count, flags, interface; numbers in hex, no header. The
// kernel lists an unreachable ::/0 on "lo" that must not count.
QString Ipv6DefaultInterface(const QString& path)
{
    static const QByteArray anyAddress(32, '0');
    QString best;
    qulonglong bestMetric = std::numeric_limits<qulonglong>::max();
    ForEachLine(path, [&](const QByteArray& line) {
        const QList<QByteArray> f = Fields(line);
        if (f.size() < 10 || f[0] != anyAddress || f[1] != "00" || f[9] == "lo")
            return;
        bool flagsOk = false;
        bool metricOk = false;
        const uint flags = f[8].toUInt(&flagsOk, 16);
        const qulonglong metric = f[5].toULongLong(&metricOk, 16);
        if (!flagsOk || !metricOk || !(flags & kRouteUp) || (flags & kRouteReject))
            return;
        if (best.isEmpty() || metric < bestMetric) {
            best = QString::fromUtf8(f[9]);
            bestMetric = metric;
        }
    });
    return best;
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
    const QString ipv4 = Ipv4DefaultInterface(m_procRoot + QStringLiteral("/net/route"));
    if (!ipv4.isEmpty())
        return ipv4;
    return Ipv6DefaultInterface(m_procRoot + QStringLiteral("/net/ipv6_route"));
}

bool RouteProbe::IsLocalNetwork(const QString& interfaceName) const
{
    if (!UsableInterfaceName(interfaceName))
        return false;
    const QString dir = m_sysRoot + QStringLiteral("/class/net/") + interfaceName;
    const QByteArray devType = DeviceType(ReadSmallFile(dir + QStringLiteral("/uevent")));
    if (devType == "wlan" || QFileInfo::exists(dir + QStringLiteral("/wireless"))
        || QFileInfo::exists(dir + QStringLiteral("/phy80211")))
        return true;
    // Mobile broadband and tun/tap tunnels may pose as Ethernet; they are not a local network.
    if (devType == "wwan" || QFileInfo::exists(dir + QStringLiteral("/tun_flags")))
        return false;
    bool ok = false;
    const int type = ReadSmallFile(dir + QStringLiteral("/type")).trimmed().toInt(&ok);
    return ok && type == kArphrdEther;
}

bool RouteProbe::Connected(QString* connectionName) const
{
    const QString interfaceName = DefaultRouteInterface();
    QString name;
    if (!interfaceName.isEmpty())
        name = IsLocalNetwork(interfaceName) ? QStringLiteral("LAN-") + interfaceName
                                             : interfaceName;
    if (connectionName)
        *connectionName = name;
    return !name.isEmpty();
}
