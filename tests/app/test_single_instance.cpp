#include "app/instance_name.h"
#include "app/single_instance.h"
#include "app/single_instance_wire.h"
#include "platform/local_peer.h"
#include "support/isolated_home.h"
#include "support/other_user.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QString Helper(const QString& folder)
{
    // Hard-linked where another user can run it, whoever's home the build folder is in.
    const QString helper = folder + QStringLiteral("/instance_probe");
    if (!QFile::exists(helper)
        && ::link(QUORVANE_INSTANCE_PROBE, QFile::encodeName(helper).constData()) != 0)
        QFile::copy(QStringLiteral(QUORVANE_INSTANCE_PROBE), helper);
    return helper;
}

// A line the helper printed, waited for up to the time given.
bool Printed(QProcess& helper, QByteArray& seen, const QByteArray& line, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!seen.contains(line + '\n') && waited.elapsed() < ms) {
        helper.waitForReadyRead(50);
        seen += helper.readAllStandardOutput();
    }
    return seen.contains(line + '\n');
}

} // namespace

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
    void overlongNameIsRefusedWhole();
    void anotherUsersListenerGetsNothing();
    void anotherUsersStartIsNotHeard();
    void socketFolderIsTheUsersAlone();
    void programIsNotCapturedInTheTemporaryFolder();
    void programStartsWithoutQtNetwork();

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
    QTest::addColumn<QString>("socket"); // in the socket's place: "", "file", "folder", "foreign"
    QTest::addColumn<QString>("lock"); // "", "gone" (of a process that ended), "garbage"
    QTest::newRow("dead socket file") << "file"
                                      << "";
    QTest::newRow("lock of a process that is gone") << ""
                                                    << "gone";
    QTest::newRow("both") << "file"
                          << "gone";
    QTest::newRow("folder in the socket's place") << "folder"
                                                  << "";
    QTest::newRow("another user's file there") << "foreign"
                                               << "";
    // A lock whose writer was killed before it wrote its number.
    QTest::newRow("empty lock") << ""
                                << "empty";
    QTest::newRow("garbage lock") << ""
                                  << "garbage";
}

void TestSingleInstance::leftoversOfAKilledCopyDoNotBlock()
{
    QFETCH(QString, socket);
    QFETCH(QString, lock);
    if (socket == QLatin1String("file") || socket == QLatin1String("foreign")) {
        QFile leftover(m_name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        if (socket == QLatin1String("foreign")) {
            if (!RunningAsRoot())
                QSKIP("only root can give a file to another user");
            QCOMPARE(::chown(QFile::encodeName(m_name).constData(), kOtherUser, kOtherUser), 0);
        }
    } else if (socket == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_name + QStringLiteral("/inhalt")));
    }
    QFile lockFile(m_name + QStringLiteral(".lock"));
    if (lock == QLatin1String("gone")) {
        // Written as QLockFile writes it, by a process that has ended since.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(
            QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (lock == QLatin1String("empty")) {
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
    } else if (lock == QLatin1String("garbage")) {
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write("\x7f\x45\x4c\x46 kein Prozess\n");
    }
    lockFile.close();

    // Within a second, not after a lock's wait of several seconds.
    QElapsedTimer started;
    started.start();
    SingleInstance next(m_name);
    QVERIFY(next.Claim());
    QVERIFY2(started.elapsed() < 3000, qPrintable(QString::number(started.elapsed())));
    QSignalSpy shown(&next, &SingleInstance::ShowRequested);
    SingleInstance after(m_name);
    QVERIFY(!after.Claim());
    QVERIFY(after.HandOver());
    QVERIFY(shown.wait(2000));
    // A folder in the way is moved aside, not emptied.
    if (socket == QLatin1String("folder")) {
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("*.beiseite-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(m_dir->filePath(aside[0] + QStringLiteral("/inhalt"))).isDir());
    }
}

void TestSingleInstance::strangeMessagesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("message");
    // Closed at once: a whole line, or more than any command; a start's "show" may still be
    // on its way while the line has not ended.
    QTest::addColumn<bool>("closed");
    QTest::newRow("unknown command") << QByteArray("quit\n") << true;
    QTest::newRow("command without end") << QByteArray("show") << false;
    QTest::newRow("endless line") << QByteArray(100000, 'x') << true;
    QTest::newRow("command with more behind") << QByteArray("show me everything\n") << true;
}

void TestSingleInstance::strangeMessagesAreIgnored()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, closed);
    SingleInstance first(m_name);
    QVERIFY(first.Claim());
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);

    QLocalSocket peer;
    peer.connectToServer(m_name);
    QVERIFY(peer.waitForConnected(2000));
    peer.write(message);
    peer.waitForBytesWritten(2000);
    // Well before the idle time ends every connection: nothing is kept that no command needs.
    if (closed)
        QTRY_COMPARE_WITH_TIMEOUT(
            peer.state(), QLocalSocket::UnconnectedState, SingleInstanceWire::kIdleMs / 2);
    QTest::qWait(200);
    QCOMPARE(shown.size(), 0);

    // The running copy still answers the next start.
    SingleInstance second(m_name);
    QVERIFY(!second.Claim());
    QVERIFY(second.HandOver());
    QVERIFY(shown.wait(2000));
}

// A socket's path has a fixed room; a longer one is refused with a message, never shortened
// into another name. The lock still keeps a second copy from starting.
void TestSingleInstance::overlongNameIsRefusedWhole()
{
    const QString name = m_dir->filePath(QString(120, QLatin1Char('x')));
    const QRegularExpression tooLong(QStringLiteral("zu lang"));
    SingleInstance first(name);
    QTest::ignoreMessage(QtWarningMsg, tooLong);
    QVERIFY(first.Claim());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {QFileInfo(name).fileName() + QStringLiteral(".lock")});

    SingleInstance second(name);
    QTest::ignoreMessage(QtWarningMsg, tooLong);
    QVERIFY(!second.Claim());
    QVERIFY(!second.HandOver());
}

// Another user who listens under the name (in a folder open to all, which the program itself
// never uses) and even holds the lock hears nothing from a start, not even "show".
void TestSingleInstance::anotherUsersListenerGetsNothing()
{
    if (!RunningAsRoot())
        QSKIP("needs root to run the other side as another user");
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 01777), 0);
    QProcess squatter;
    StartAsUser(squatter, kOtherUser);
    squatter.start(Helper(m_dir->path()), {QStringLiteral("squat"), m_name});
    QByteArray seen;
    QVERIFY2(Printed(squatter, seen, "ready", 10000), seen.constData());

    SingleInstance start(m_name);
    QVERIFY(!start.Claim());
    QVERIFY(!start.HandOver());
    QTest::qWait(300);
    seen += squatter.readAllStandardOutput();
    QVERIFY2(!seen.contains("got:"), seen.constData());
    squatter.kill();
    squatter.waitForFinished();
}

// The running copy does not listen to a start of another user (root can reach any socket).
void TestSingleInstance::anotherUsersStartIsNotHeard()
{
    if (!RunningAsRoot())
        QSKIP("needs root to run the running copy as another user");
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 01777), 0);
    QProcess running;
    StartAsUser(running, kOtherUser);
    running.start(Helper(m_dir->path()), {QStringLiteral("claim"), m_name});
    QByteArray seen;
    QVERIFY2(Printed(running, seen, "running", 10000), seen.constData());

    QLocalSocket stranger;
    stranger.connectToServer(m_name);
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write("show\n");
    stranger.waitForBytesWritten(2000);
    QVERIFY(!Printed(running, seen, "shown", 500));

    // A start of its own user still reaches it.
    QProcess second;
    StartAsUser(second, kOtherUser);
    second.start(Helper(m_dir->path()), {QStringLiteral("claim"), m_name});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.readAllStandardOutput(), QByteArray("handed\n"));
    QVERIFY2(Printed(running, seen, "shown", 5000), seen.constData());
    running.kill();
    running.waitForFinished();
}

void TestSingleInstance::socketFolderIsTheUsersAlone()
{
    const QString user = QString::number(::geteuid());
    const QString runtime = m_dir->filePath(QStringLiteral("laufzeit"));
    const QString temporary = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(temporary));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const auto restore = qScopeGuard([] {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
    });

    // The runtime folder when it is closed to others.
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCOMPARE(PrivateSocketFolder(), runtime);

    // Open to others, or missing: a folder of the user's own in the temporary folder.
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    const QString own = temporary + QStringLiteral("/quorvane-") + user;
    QCOMPARE(PrivateSocketFolder(), own);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(PrivateSocketFolder(), own);
    QVERIFY(IsPrivateFolder(own));
    QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());

    // Someone put something there first: a link, or a folder of another user, is not used.
    QVERIFY(QDir(own).removeRecursively());
    QVERIFY(QFile::link(runtime, own));
    const QString inHome = QDir::homePath() + QStringLiteral("/.cache/quorvane-") + user;
    QCOMPARE(PrivateSocketFolder(), inHome);
    if (RunningAsRoot()) {
        QVERIFY(QFile::remove(own));
        QVERIFY(QDir().mkpath(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0777), 0);
        QCOMPARE(::chown(QFile::encodeName(own).constData(), kOtherUser, kOtherUser), 0);
        QCOMPARE(PrivateSocketFolder(), inHome);
        QCOMPARE(QFileInfo(own).ownerId(), uint(kOtherUser));
    }
}

// The whole program, started by a user whose runtime folder is unset, while another user
// listens under every name it could guess in the temporary folder: it neither hands over
// there nor ends, but runs with its socket in a folder of its own.
void TestSingleInstance::programIsNotCapturedInTheTemporaryFolder()
{
    if (!RunningAsRoot())
        QSKIP("needs root to start the program as another user");
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const QString temporary = m_dir->filePath(QStringLiteral("tmp"));
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(temporary) && QDir().mkpath(home));
    QCOMPARE(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
    QCOMPARE(::chown(QFile::encodeName(home).constData(), kOtherUser, kOtherUser), 0);
    const QString program = m_dir->filePath(QStringLiteral("quorvane"));
    QVERIFY(::link(QUORVANE_PROGRAM, QFile::encodeName(program).constData()) == 0
        || QFile::copy(QStringLiteral(QUORVANE_PROGRAM), program));

    // Root as the other user: the folders a start would make for itself are taken first, and
    // a server open to all listens under each name.
    const QString user = QString::number(kOtherUser);
    for (const QString& taken :
        {QStringLiteral("/runtime-nobody"), QStringLiteral("/quorvane-") + user})
        QVERIFY(QDir().mkpath(temporary + taken));
    QCOMPARE(::chmod(QFile::encodeName(temporary + QStringLiteral("/quorvane-") + user).constData(),
                 0777),
        0);
    const QString plain = InstanceServerName(QString(), QStringLiteral("nobody"), QString());
    QList<QLocalServer*> squatters;
    int received = 0;
    for (const QString& name : {temporary + QLatin1Char('/') + plain,
             InstanceServerName(temporary + QStringLiteral("/quorvane-") + user,
                 QStringLiteral("nobody"), QString())}) {
        auto* squatter = new QLocalServer(this);
        squatter->setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY2(squatter->listen(name), qPrintable(squatter->errorString()));
        connect(squatter, &QLocalServer::newConnection, this, [squatter, &received] {
            while (QLocalSocket* socket = squatter->nextPendingConnection()) {
                ++received;
                socket->abort();
            }
        });
        squatters << squatter;
    }

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("USER"), QStringLiteral("nobody"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    StartAsUser(start, kOtherUser);
    start.start(program);
    QVERIFY(start.waitForStarted());
    const QString ownSocket = InstanceServerName(
        home + QStringLiteral("/.cache/quorvane-") + user, QStringLiteral("nobody"), QString());
    const bool listening = QTest::qWaitFor([&] { return QFileInfo(ownSocket).exists(); }, 20000);
    const bool ended = start.state() == QProcess::NotRunning;
    start.kill();
    start.waitForFinished();
    qDeleteAll(squatters);
    QVERIFY2(!ended, "the program ended at once");
    QCOMPARE(received, 0);
    QVERIFY(listening);
}

// The single instance is the window's only user of local sockets at start; Qt Network, with
// its proxy and Kerberos libraries, waits for the transfer module of the first check.
void TestSingleInstance::programStartsWithoutQtNetwork()
{
    const QString runtime = m_dir->filePath(QStringLiteral("laufzeit"));
    QVERIFY(QDir().mkpath(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    // In a folder of its own: the program's folder is where it keeps its INI.
    const QString program = m_dir->filePath(QStringLiteral("quorvane"));
    QVERIFY(::link(QUORVANE_PROGRAM, QFile::encodeName(program).constData()) == 0
        || QFile::copy(QStringLiteral(QUORVANE_PROGRAM), program));

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("USER"), QStringLiteral("anna"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    start.start(program);
    QVERIFY(start.waitForStarted());
    const auto end = qScopeGuard([&start] {
        start.kill();
        start.waitForFinished();
    });
    const QString socket
        = InstanceServerName(runtime, QStringLiteral("anna"), QStringLiteral(":0"));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(socket).exists(); }, 20000));

    QFile maps(QStringLiteral("/proc/%1/maps").arg(start.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* library : {"libQt6Network", "libproxy", "libgssapi", "libkrb5"})
        QVERIFY2(!mapped.contains(library), library);
}

QUORVANE_TEST_MAIN(TestSingleInstance, QCoreApplication)
#include "test_single_instance.moc"
