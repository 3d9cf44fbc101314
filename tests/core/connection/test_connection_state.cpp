/*
 * Checks ConnectionDescription, CheckInternetComponents and CutAtNull against a
 * FakeConnectionProbe built with a level and, where needed, an online flag and a connection name.
 * In these rows, an online connection at level 4 is named "Standard-Verbindung" whatever the name
 * or useLAN. At level 5 the probe's name is reported, cut at its first zero character, unless it
 * starts with "LAN-" in any case while useLAN is off. Offline gives an empty text at both levels.
 */
#include "core/connection/connection_state.h"
#include "core/text/string_helpers.h"
#include "support/fake_connection_probe.h"
#include "support/isolated_home.h"

class TestConnectionState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void description_data();
    void description();
    void levelComesFromProbe();
    void cutAtNull_data();
    void cutAtNull();
};

void TestConnectionState::description_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("useLAN");
    QTest::addColumn<QString>("expected");

    const QString standard = QStringLiteral("Standard-Verbindung");
    QTest::newRow("level 4 online, LAN off") << 4 << true << QString() << false << standard;
    QTest::newRow("level 4 ignores a LAN name")
        << 4 << true << QStringLiteral("LAN-Verbindung") << false << standard;
    QTest::newRow("level 4 offline") << 4 << false << QString() << true << QString();
    QTest::newRow("level 5 LAN, LAN off")
        << 5 << true << QStringLiteral("LAN-Verbindung") << false << QString();
    QTest::newRow("level 5 LAN, LAN on") << 5 << true << QStringLiteral("LAN-Verbindung") << true
                                         << QStringLiteral("LAN-Verbindung");
    QTest::newRow("level 5 lower-case lan, LAN off")
        << 5 << true << QStringLiteral("lan-verbindung") << false << QString();
    QTest::newRow("level 5 mixed-case LAN, LAN on")
        << 5 << true << QStringLiteral("Lan-eth0") << true << QStringLiteral("Lan-eth0");
    QTest::newRow("level 5 dial-up")
        << 5 << true << QStringLiteral("Mein Provider") << false << QStringLiteral("Mein Provider");
    // Only a leading "LAN-" marks a LAN connection, not one later in the name and not "LAN"
    // without a dash.
    QTest::newRow("level 5 LAN- later in the name")
        << 5 << true << QStringLiteral("Mein LAN-Zugang") << false
        << QStringLiteral("Mein LAN-Zugang");
    QTest::newRow("level 5 LAN without dash")
        << 5 << true << QStringLiteral("LANtastic") << false << QStringLiteral("LANtastic");
    QTest::newRow("level 5 empty name") << 5 << true << QString() << true << QString();
    QTest::newRow("level 5 offline keeps no name")
        << 5 << false << QStringLiteral("ppp0") << true << QString();
    QTest::newRow("level 5 name cut at zero")
        << 5 << true << QStringLiteral("ppp0") + QChar(0) + QStringLiteral("rest") << false
        << QStringLiteral("ppp0");
    // Cutting at the leading zero leaves an empty name, so nothing is reported even with useLAN
    // on.
    QTest::newRow("level 5 LAN name behind a zero")
        << 5 << true << QChar(0) + QStringLiteral("LAN-x") << true << QString();
}

void TestConnectionState::description()
{
    QFETCH(int, level);
    QFETCH(bool, online);
    QFETCH(QString, name);
    QFETCH(bool, useLAN);
    QFETCH(QString, expected);

    // ConnectionDescription gets the row's level directly as well as through the probe.
    const FakeConnectionProbe probe(level, online, name);
    const QString description = ConnectionDescription(level, useLAN, probe);
    QCOMPARE(description, expected);
    // The probe must be asked exactly once per description.
    QCOMPARE(probe.QueryCount(), 1);
}

// CheckInternetComponents returns the probe's level unchanged for 0, 4 and 5.
void TestConnectionState::levelComesFromProbe()
{
    for (const int level : {0, 4, 5}) {
        const FakeConnectionProbe probe(level);
        QCOMPARE(CheckInternetComponents(probe), level);
    }
}

// CutAtNull keeps the text before the first zero character, or all of it when there is none.
void TestConnectionState::cutAtNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no zero") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("zero first") << QChar(0) + QStringLiteral("abc") << QString();
    QTest::newRow("zero inside") << QStringLiteral("ab") + QChar(0) + QStringLiteral("c")
                                 << QStringLiteral("ab");
    QTest::newRow("zero last") << QStringLiteral("abc") + QChar(0) << QStringLiteral("abc");
    // One character followed by 2047 zeros, as a filled 2048-character buffer would hold.
    QTest::newRow("zero-filled buffer")
        << QStringLiteral("x") + QString(2047, QChar(0)) << QStringLiteral("x");
}

void TestConnectionState::cutAtNull()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CutAtNull(text), expected);
}

QUORVANE_TEST_MAIN(TestConnectionState, QCoreApplication)
#include "test_connection_state.moc"
