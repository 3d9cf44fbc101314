/*
 * Drives RouteProbe against a fake /proc and /sys built by FakeTree in a temporary folder, and
 * once against the real kernel table. The probe picks the lowest-metric default route, IPv4 first
 * and otherwise IPv6, and names its interface. Ethernet and wireless links come back as LAN- plus
 * the name, while PPP, tunnels, mobile and USB-tethered devices keep the bare name. A tunnel gives
 * way to the interface that carries it when a route shows one. CheckInternetComponents and
 * ConnectionDescription are checked end to end on top of the probe.
 */
#include "core/connection/connection_state.h"
#include "platform/route_probe.h"
#include "support/isolated_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Column header of /proc/net/route; every row fed to the probe uses the same tab-separated layout.
const QByteArray kRouteHeader
    = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one IPv4 row: interface, destination, a fixed gateway, flags, zero reference count and
// use, the metric in decimal, mask, and zero MTU, window and IRTT. Destination and mask 00000000
// make a default route; flags 0003 set the kernel's up and gateway bits, while 0001 sets only up.
QByteArray RouteLine(const QByteArray& iface, const QByteArray& destination,
    const QByteArray& flags, int metric, const QByteArray& mask = "00000000")
{
    return iface + '\t' + destination + "\t0102A8C0\t" + flags + "\t0\t0\t"
        + QByteArray::number(metric) + '\t' + mask + "\t0\t0\t0\n";
}

// Builds one row of /proc/net/ipv6_route: destination and prefix length, a zero source with length
// 0, a fixed next hop, metric, reference count, use, flags, and the interface padded to eight
// characters. The all-zero destination with prefix 00 is the IPv6 default route.
QByteArray Ipv6Line(const QByteArray& iface, const QByteArray& flags, const QByteArray& metric,
    const QByteArray& destination = QByteArray(32, '0'))
{
    return destination + " 00 " + QByteArray(32, '0') + " 00 fe800000000000000000000000000001 "
        + metric + " 00000001 00000000 " + flags + ' ' + iface.leftJustified(8, ' ') + '\n';
}

// A fake /proc and /sys in a temporary folder.
class FakeTree
{
public:
    QString Proc() const { return m_dir.path() + QStringLiteral("/proc"); }
    QString Sys() const { return m_dir.path() + QStringLiteral("/sys"); }

    // Writes content to a path relative to the temporary folder, creating its parent folders
    // first.
    void Write(const QString& path, const QByteArray& content)
    {
        const QString full = m_dir.path() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void MakeDir(const QString& path) { QVERIFY(QDir().mkpath(m_dir.path() + '/' + path)); }

    // "name:type[:devtype[:extra entry]]", as the kernel shows the interface in /sys/class/net.
    void AddInterface(const QString& description)
    {
        // Example: wlan0:1:wlan makes sys/class/net/wlan0 with type 1 and a uevent starting with
        // DEVTYPE=wlan, while wlp2s0:1::wireless leaves out DEVTYPE and adds a wireless folder.
        // parts.value gives an empty string for missing parts, so short descriptions need no
        // padding.
        const QStringList parts = description.split(QLatin1Char(':'));
        const QString dir = QStringLiteral("sys/class/net/") + parts[0];
        MakeDir(dir);
        if (!parts.value(1).isEmpty())
            Write(dir + QStringLiteral("/type"), parts[1].toUtf8() + '\n');
        QByteArray uevent = "INTERFACE=" + parts[0].toUtf8() + "\nIFINDEX=3\n";
        if (!parts.value(2).isEmpty())
            uevent = "DEVTYPE=" + parts[2].toUtf8() + '\n' + uevent;
        Write(dir + QStringLiteral("/uevent"), uevent);
        // wireless and phy80211 become folders, driver=name links a driver, and any other extra
        // entry becomes a small file, such as tun_flags for tun and tap.
        if (parts.value(3) == QLatin1String("wireless")
            || parts.value(3) == QLatin1String("phy80211"))
            MakeDir(dir + '/' + parts[3]);
        else if (parts.value(3).startsWith(QLatin1String("driver=")))
            LinkDriver(dir, parts[3].mid(7));
        else if (!parts.value(3).isEmpty())
            Write(dir + '/' + parts[3], "0x1002\n");
    }

private:
    // As in /sys: device -> the USB interface, whose driver -> the driver's folder.
    void LinkDriver(const QString& interfaceDir, const QString& driver)
    {
        // Every call uses the same device folder, so one tree can link a driver for only one
        // interface; a second call fails when device/driver already exists.
        const QString root = m_dir.path() + QLatin1Char('/');
        const QString device = QStringLiteral("sys/devices/usb1/1-1/1-1:1.0");
        const QString driverDir = QStringLiteral("sys/bus/usb/drivers/") + driver;
        MakeDir(device);
        MakeDir(driverDir);
        QVERIFY(QFile::link(root + device, root + interfaceDir + QStringLiteral("/device")));
        QVERIFY(QFile::link(root + driverDir, root + device + QStringLiteral("/driver")));
    }

    // Removed with all its content when the tree goes out of scope at the end of each test.
    QTemporaryDir m_dir;
};

} // namespace

class TestRouteProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connection_data();
    void connection();
    void unreadableFiles_data();
    void unreadableFiles();
    void answersTheLanRuleEndToEnd();
    void readsTheKernelsOwnTable();
};

void TestRouteProbe::connection_data()
{
    QTest::addColumn<QByteArray>("routes");
    QTest::addColumn<QByteArray>("ipv6Routes");
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<QString>("expected"); // empty: offline

    // A route that is up but not a default one (mask 00FFFFFF); on its own it leaves the probe
    // offline, as the no default route row shows.
    const QByteArray localOnly = RouteLine("eth0", "0002A8C0", "0001", 100, "00FFFFFF");
    QTest::newRow("ethernet") << kRouteHeader + localOnly
            + RouteLine("eth0", "00000000", "0003", 100)
                              << QByteArray() << QStringList {"eth0:1"}
                              << QStringLiteral("LAN-eth0");
    QTest::newRow("wireless by its wireless folder")
        << kRouteHeader + RouteLine("wlp2s0", "00000000", "0003", 600) << QByteArray()
        << QStringList {"wlp2s0:1::wireless"} << QStringLiteral("LAN-wlp2s0");
    QTest::newRow("wireless by its device type")
        << kRouteHeader + RouteLine("wlan0", "00000000", "0003", 600) << QByteArray()
        << QStringList {"wlan0:1:wlan"} << QStringLiteral("LAN-wlan0");
    QTest::newRow("ppp") << kRouteHeader + RouteLine("ppp0", "00000000", "0001", 0) << QByteArray()
                         << QStringList {"ppp0:512"} << QStringLiteral("ppp0");
    QTest::newRow("tun") << kRouteHeader + RouteLine("tun0", "00000000", "0001", 50) << QByteArray()
                         << QStringList {"tun0:65534::tun_flags"} << QStringLiteral("tun0");
    QTest::newRow("tap looks like ethernet but is a tunnel")
        << kRouteHeader + RouteLine("tap0", "00000000", "0001", 50) << QByteArray()
        << QStringList {"tap0:1::tun_flags"} << QStringLiteral("tap0");
    QTest::newRow("wwan looks like ethernet but is mobile")
        << kRouteHeader + RouteLine("wwan0", "00000000", "0003", 700) << QByteArray()
        << QStringList {"wwan0:1:wwan"} << QStringLiteral("wwan0");
    QTest::newRow("no default route")
        << kRouteHeader + localOnly << QByteArray() << QStringList {"eth0:1"} << QString();
    QTest::newRow("header only") << kRouteHeader << QByteArray() << QStringList {} << QString();
    // Flags 0002 lack the up bit and 0201 adds the kernel's reject bit, so neither of these
    // default routes counts.
    QTest::newRow("default route down") << kRouteHeader + RouteLine("eth0", "00000000", "0002", 100)
                                        << QByteArray() << QStringList {"eth0:1"} << QString();
    QTest::newRow("unreachable default route")
        << kRouteHeader + RouteLine("eth0", "00000000", "0201", 100) << QByteArray()
        << QStringList {"eth0:1"} << QString();
    // ppp0 with metric 50 beats eth0 with 100, even though eth0 comes first in the table.
    QTest::newRow("lowest metric wins")
        << kRouteHeader + RouteLine("eth0", "00000000", "0003", 100)
            + RouteLine("ppp0", "00000000", "0001", 50)
        << QByteArray() << QStringList {"eth0:1", "ppp0:512"} << QStringLiteral("ppp0");
    // USB mobile broadband and phones shared over USB look like Ethernet; they are what the
    // LAN option keeps the automatic check away from.
    for (const char* driver :
        {"cdc_ether", "rndis_host", "ipheth", "qmi_wwan", "cdc_mbim", "cdc_ncm"})
        QTest::newRow(qPrintable(QStringLiteral("usb driver ") + QLatin1String(driver)))
            << kRouteHeader + RouteLine("usb0", "00000000", "0003", 100) << QByteArray()
            << QStringList {QStringLiteral("usb0:1::driver=") + QLatin1String(driver)}
            << QStringLiteral("usb0");
    QTest::newRow("usb ethernet adapter stays a LAN")
        << kRouteHeader + RouteLine("enx001122", "00000000", "0003", 100) << QByteArray()
        << QStringList {"enx001122:1::driver=r8152"} << QStringLiteral("LAN-enx001122");
    QTest::newRow("pci ethernet with its driver")
        << kRouteHeader + RouteLine("enp3s0", "00000000", "0003", 100) << QByteArray()
        << QStringList {"enp3s0:1::driver=e1000e"} << QStringLiteral("LAN-enp3s0");
    // Tunnels are named by what carries them.
    QTest::newRow("wireguard over ethernet")
        << kRouteHeader + RouteLine("wg0", "00000000", "0001", 0)
            + RouteLine("eth0", "00000000", "0003", 100)
        << QByteArray() << QStringList {"wg0:65534:wireguard", "eth0:1"}
        << QStringLiteral("LAN-eth0");
    // The tun0 default route gives way to usb0, which holds a host route (mask FFFFFFFF) to an
    // endpoint. usb0 uses rndis_host, so it gets no LAN prefix.
    QTest::newRow("tun over a usb stick, by the route to its endpoint")
        << kRouteHeader + RouteLine("tun0", "00000000", "0001", 0)
            + RouteLine("usb0", "0A00A8C0", "0007", 0, "FFFFFFFF")
        << QByteArray() << QStringList {"tun0:65534::tun_flags", "usb0:1::driver=rndis_host"}
        << QStringLiteral("usb0");
    QTest::newRow("tun over wlan, ipv6 default route")
        << kRouteHeader + RouteLine("tun0", "00000000", "0001", 0)
        << Ipv6Line("wlan0", "00450003", "00000400")
        << QStringList {"tun0:65534::tun_flags", "wlan0:1:wlan"} << QStringLiteral("LAN-wlan0");
    QTest::newRow("gre tunnel, carrier unknown")
        << kRouteHeader + RouteLine("gre1", "00000000", "0001", 0) << QByteArray()
        << QStringList {"gre1:778"} << QStringLiteral("gre1");
    // When the only other default route is another tunnel, the lowest-metric tunnel, wg0, is named
    // itself.
    QTest::newRow("tunnel inside a tunnel, carrier unknown")
        << kRouteHeader + RouteLine("wg0", "00000000", "0001", 0)
            + RouteLine("tun0", "00000000", "0001", 10)
        << QByteArray() << QStringList {"wg0:65534:wireguard", "tun0:65534::tun_flags"}
        << QStringLiteral("wg0");
    // With equal metrics the first row of the table wins, not the order in which interfaces are
    // listed.
    QTest::newRow("first of equal metrics")
        << kRouteHeader + RouteLine("ppp0", "00000000", "0001", 0)
            + RouteLine("eth0", "00000000", "0003", 0)
        << QByteArray() << QStringList {"eth0:1", "ppp0:512"} << QStringLiteral("ppp0");
    // With no folder in sys the interface type is unknown, so the bare name is given.
    QTest::newRow("interface missing in sys is named as it is")
        << kRouteHeader + RouteLine("eth0", "00000000", "0003", 100) << QByteArray()
        << QStringList {} << QStringLiteral("eth0");
    QTest::newRow("ipv6 only") << kRouteHeader + localOnly + QByteArray()
                               << Ipv6Line("lo", "00200200", "ffffffff")
            + Ipv6Line("enp3s0", "00450003", "00000400")
                               << QStringList {"enp3s0:1"} << QStringLiteral("LAN-enp3s0");
    QTest::newRow("ipv6 unreachable on lo only")
        << kRouteHeader << Ipv6Line("lo", "00200200", "ffffffff") << QStringList {} << QString();
    QTest::newRow("ipv6 non-default route")
        << kRouteHeader
        << Ipv6Line("enp3s0", "00000001", "00000100", "fe800000000000000000000000000000")
        << QStringList {"enp3s0:1"} << QString();
    QTest::newRow("ipv4 before ipv6")
        << kRouteHeader + RouteLine("ppp0", "00000000", "0001", 0)
        << Ipv6Line("enp3s0", "00450003", "00000001") << QStringList {"enp3s0:1", "ppp0:512"}
        << QStringLiteral("ppp0");
    // Neither table holds a well-formed default route. For example, the last IPv4 line's flags
    // field zz is no hex number, and the IPv6 table is one short line.
    QTest::newRow("garbage lines")
        << QByteArray("Iface\n\n\t\t\nx y z\n00000000\n"
                      "eth0 00000000 0 zz 0 0 0 00000000\n")
        << QByteArray("short line\n") << QStringList {"eth0:1"} << QString();
    // An interface named .. is reported as it stands, without reading sys/class/net/.., which
    // would lead out of the net folder.
    QTest::newRow("path-like name is not looked up")
        << kRouteHeader + RouteLine("..", "00000000", "0003", 0) << QByteArray() << QStringList {}
        << QStringLiteral("..");
}

void TestRouteProbe::connection()
{
    QFETCH(QByteArray, routes);
    QFETCH(QByteArray, ipv6Routes);
    QFETCH(QStringList, interfaces);
    QFETCH(QString, expected);

    FakeTree tree;
    tree.Write(QStringLiteral("proc/net/route"), routes);
    if (!ipv6Routes.isEmpty())
        tree.Write(QStringLiteral("proc/net/ipv6_route"), ipv6Routes);
    for (const QString& description : interfaces)
        tree.AddInterface(description);

    const RouteProbe probe(tree.Proc(), tree.Sys());
    QCOMPARE(probe.ComponentLevel(), 5);
    // name starts as stale so the test sees that Connected overwrites it, emptying it when
    // offline. A null pointer must give the same answer without a name.
    QString name = QStringLiteral("stale");
    QCOMPARE(probe.Connected(&name), !expected.isEmpty());
    QCOMPARE(name, expected);
    QCOMPARE(probe.Connected(nullptr), !expected.isEmpty());
}

// Each row breaks one file. A missing or unreadable route table means offline, but broken
// interface files never stop eth0 being reported. The LAN prefix is lost only when type cannot be
// read or is not a number; an unreadable uevent with type 1 still gives LAN-eth0.
void TestRouteProbe::unreadableFiles_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("expected");
    // Running as root makes file modes moot, so a folder in place of a file stands in for a
    // file that cannot be read.
    QTest::newRow("route table missing") << QStringLiteral("no-route") << QString();
    QTest::newRow("route table unreadable") << QStringLiteral("route-folder") << QString();
    QTest::newRow("type unreadable") << QStringLiteral("type-folder") << QStringLiteral("eth0");
    QTest::newRow("uevent unreadable")
        << QStringLiteral("uevent-folder") << QStringLiteral("LAN-eth0");
    QTest::newRow("sys missing") << QStringLiteral("no-sys") << QStringLiteral("eth0");
    QTest::newRow("type not a number") << QStringLiteral("type-garbage") << QStringLiteral("eth0");
}

void TestRouteProbe::unreadableFiles()
{
    QFETCH(QString, broken);
    QFETCH(QString, expected);

    FakeTree tree;
    if (broken == QLatin1String("route-folder"))
        tree.MakeDir(QStringLiteral("proc/net/route"));
    else if (broken != QLatin1String("no-route"))
        tree.Write(QStringLiteral("proc/net/route"),
            kRouteHeader + RouteLine("eth0", "00000000", "0003", 100));
    const QString dir = QStringLiteral("sys/class/net/eth0/");
    if (broken == QLatin1String("type-folder")) {
        tree.MakeDir(dir + QStringLiteral("type"));
        tree.Write(dir + QStringLiteral("uevent"), "INTERFACE=eth0\n");
    } else if (broken == QLatin1String("uevent-folder")) {
        tree.MakeDir(dir + QStringLiteral("uevent"));
        tree.Write(dir + QStringLiteral("type"), "1\n");
    } else if (broken == QLatin1String("type-garbage")) {
        tree.Write(dir + QStringLiteral("type"), "ether\n");
    } else if (broken != QLatin1String("no-sys")) {
        tree.AddInterface(QStringLiteral("eth0:1"));
    }

    QString name;
    QCOMPARE(RouteProbe(tree.Proc(), tree.Sys()).Connected(&name), !expected.isEmpty());
    QCOMPARE(name, expected);
}

void TestRouteProbe::answersTheLanRuleEndToEnd()
{
    FakeTree tree;
    tree.Write(QStringLiteral("proc/net/route"),
        kRouteHeader + RouteLine("eth0", "00000000", "0003", 100));
    tree.AddInterface(QStringLiteral("eth0:1"));
    const RouteProbe probe(tree.Proc(), tree.Sys());
    // With the second argument false the LAN route gives an empty description; with true it is
    // named LAN-eth0.
    const int level = CheckInternetComponents(probe);
    QCOMPARE(ConnectionDescription(level, false, probe), QString());
    QCOMPARE(ConnectionDescription(level, true, probe), QStringLiteral("LAN-eth0"));

    // The next query sees the change: nothing is cached between ticks.
    tree.Write(
        QStringLiteral("proc/net/route"), kRouteHeader + RouteLine("ppp0", "00000000", "0001", 0));
    QCOMPARE(ConnectionDescription(level, false, probe), QStringLiteral("ppp0"));
}

void TestRouteProbe::readsTheKernelsOwnTable()
{
    // Kernel files report a size of 0, unlike the fake tree's files; read the real one too.
    QFile table(QStringLiteral("/proc/net/route"));
    if (!table.open(QIODevice::ReadOnly))
        QSKIP("no /proc/net/route here");
    QString defaultInterface;
    // Scans for the first row with destination and mask 00000000 and the up bit set. simplified
    // turns tabs into single spaces, so f[7] is the mask column, and the header line fails these
    // checks.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 8 && f[1] == "00000000" && f[7] == "00000000"
            && (f[3].toUInt(nullptr, 16) & 1)) {
            defaultInterface = QString::fromUtf8(f[0]);
            break;
        }
    }
    if (defaultInterface.isEmpty())
        QSKIP("this machine has no IPv4 default route");
    QString name;
    // The default-constructed probe must be online and name that interface, with or without LAN-,
    // since the test cannot tell its link type.
    QVERIFY(RouteProbe().Connected(&name));
    QVERIFY2(name == defaultInterface || name == QStringLiteral("LAN-") + defaultInterface,
        qPrintable(name));
}

QUORVANE_TEST_MAIN(TestRouteProbe, QCoreApplication)
#include "test_route_probe.moc"
