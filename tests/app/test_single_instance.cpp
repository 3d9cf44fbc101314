#include "app/instance_name.h"
#include "app/single_instance.h"
#include "support/isolated_home.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void namesDifferByUserAndSession();
    void secondStartHandsOverToTheFirst();
    void leftoversOfAKilledCopyDoNotBlock_data();
    void leftoversOfAKilledCopyDoNotBlock();
    void strangeMessagesAreIgnored_data();
    void strangeMessagesAreIgnored();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_name;
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_name = InstanceServerName(m_dir->path(), QStringLiteral("anna"), QStringLiteral(":0"));
}

void TestSingleInstance::namesDifferByUserAndSession()
{
    const QString folder = QStringLiteral("/run/user/1000");
    const QString name = InstanceServerName(folder, QStringLiteral("anna"), QStringLiteral(":0"));
    QVERIFY(name.startsWith(folder + QStringLiteral("/quorvane-")));
    QCOMPARE(
        InstanceServerName(folder + QLatin1Char('/'), QStringLiteral("anna"), QStringLiteral(":0")),
        name);
    QVERIFY(name != InstanceServerName(folder, QStringLiteral("bert"), QStringLiteral(":0")));
    QVERIFY(name != InstanceServerName(folder, QStringLiteral("anna"), QStringLiteral(":1")));
    // The user and the session cannot be run together into the same name.
    QVERIFY(InstanceServerName(folder, QStringLiteral("a"), QStringLiteral("b:0"))
        != InstanceServerName(folder, QStringLiteral("ab"), QStringLiteral(":0")));
    QVERIFY(!InstanceServerName(QString(), QStringLiteral("anna"), QStringLiteral(":0"))
                 .contains(QLatin1Char('/')));
}

void TestSingleInstance::secondStartHandsOverToTheFirst()
{
    SingleInstance first(m_name);
    QVERIFY(first.Claim());
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);

    SingleInstance second(m_name);
    QVERIFY(!second.Claim());
    QVERIFY(second.HandOver());
    QVERIFY(shown.wait(2000));
    QCOMPARE(shown.size(), 1);

    // A second autostart run only looks and ends: nothing is shown.
    SingleInstance quiet(m_name);
    QVERIFY(!quiet.Claim());
    QTest::qWait(100);
    QCOMPARE(shown.size(), 1);
}

void TestSingleInstance::leftoversOfAKilledCopyDoNotBlock_data()
{
    QTest::addColumn<bool>("socketFile");
    QTest::addColumn<bool>("lockFile");
    QTest::newRow("dead socket file") << true << false;
    QTest::newRow("lock of a process that is gone") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSingleInstance::leftoversOfAKilledCopyDoNotBlock()
{
    QFETCH(bool, socketFile);
    QFETCH(bool, lockFile);
    if (socketFile) {
        QFile leftover(m_name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
    }
    if (lockFile) {
        // Written as QLockFile writes it, by a process that has ended since.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile lock(m_name + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(
            QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }

    SingleInstance next(m_name);
    QVERIFY(next.Claim());
    SingleInstance after(m_name);
    QVERIFY(!after.Claim());
}

void TestSingleInstance::strangeMessagesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown command") << QByteArray("quit\n");
    QTest::newRow("command without end") << QByteArray("show");
    QTest::newRow("endless line") << QByteArray(100000, 'x');
    QTest::newRow("command with more behind") << QByteArray("show me everything\n");
}

void TestSingleInstance::strangeMessagesAreIgnored()
{
    QFETCH(QByteArray, message);
    SingleInstance first(m_name);
    QVERIFY(first.Claim());
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);

    QLocalSocket peer;
    peer.connectToServer(m_name);
    QVERIFY(peer.waitForConnected(2000));
    peer.write(message);
    peer.waitForBytesWritten(2000);
    QTest::qWait(200);
    QCOMPARE(shown.size(), 0);

    // The running copy still answers the next start.
    SingleInstance second(m_name);
    QVERIFY(!second.Claim());
    QVERIFY(second.HandOver());
    QVERIFY(shown.wait(2000));
}

QUORVANE_TEST_MAIN(TestSingleInstance, QCoreApplication)
#include "test_single_instance.moc"
