/*
 * Checks through a table that ConfirmedProxy yields a ProxyEntry when the box is ticked, the host
 * is a real name and the port is in range, and yields nothing otherwise.
 */
#include "core/settings/proxy_choice.h"
#include "support/isolated_home.h"

class TestProxyChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedProxyOnlyOnceConfirmed_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("used");
        QTest::newRow("confirmed proxy") << true << "proxy.lan" << 3128 << true;
        QTest::newRow("box not ticked") << false << "proxy.lan" << 3128 << false;
        // Ticked, but the dialog was cancelled before any proxy was entered.
        QTest::newRow("placeholder") << true << "MeinProxy" << 8080 << false;
        QTest::newRow("empty host") << true << "" << 8080 << false;
        // A host made only of blanks counts as empty.
        QTest::newRow("blank host") << true << "  " << 8080 << false;
        // The port rows mark the edges: 2 and 32767 are accepted, while 1 and 32768 just outside
        // them are not.
        QTest::newRow("port 0") << true << "proxy.lan" << 0 << false;
        QTest::newRow("port 1") << true << "proxy.lan" << 1 << false;
        QTest::newRow("port 2") << true << "proxy.lan" << 2 << true;
        QTest::newRow("port 32767") << true << "proxy.lan" << 32767 << true;
        QTest::newRow("port 32768") << true << "proxy.lan" << 32768 << false;
        QTest::newRow("negative port") << true << "proxy.lan" << -8080 << false;
        // The placeholder is refused only in its exact case.
        QTest::newRow("placeholder in other case is a real name")
            << true << "meinproxy" << 8080 << true;
    }
    void storedProxyOnlyOnceConfirmed()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, used);
        const std::optional<ProxyEntry> proxy = ConfirmedProxy(ticked, host, port);
        QCOMPARE(bool(proxy), used);
        // When a proxy is expected, its host and port must come back exactly as they were given.
        if (used)
            QCOMPARE(*proxy, (ProxyEntry {host, port}));
    }
};

QUORVANE_TEST_MAIN(TestProxyChoice, QCoreApplication)
#include "test_proxy_choice.moc"
