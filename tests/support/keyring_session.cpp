/*
 * Builds a private desktop session for keyring tests inside a test folder: an environment with its
 * own home and runtime folder, a D-Bus session bus run through dbus-run-session, and services such
 * as gnome-keyring-daemon started on that bus. The constructor prepares the environment with a bus
 * address that nothing listens on. StartBus then puts the real address in its place, so
 * StartKeyring, StartSilentKeyring, LockKeyring and HasLockedEntry all need StartBus first. Run
 * and SecretTool start their programs in the same environment. The destructor kills the services,
 * ends the bus and waits for its socket to go away.
 */
#include "support/keyring_session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kSecretService = QStringLiteral("org.freedesktop.Secret.Service");

// A session bus that can start nothing by itself: no service folders, so that a keyring is
// there only when the test starts one.
const char* kBusConfig
    = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

const QString KeyringSession::kUnlockPassword = QStringLiteral("Testschlüssel");

KeyringSession::KeyringSession(const QString& root, QProcessEnvironment base)
    : m_root(root)
    , m_env(std::move(base))
{
    // These variables could lead programs to the real display, desktop, keyring, agent or bus, so
    // they are removed and nothing started here reaches the user's session.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
             "GNOME_KEYRING_CONTROL", "SSH_AUTH_SOCK", "DBUS_SESSION_BUS_ADDRESS"})
        m_env.remove(QString::fromLatin1(name));
    const QString home = root + QStringLiteral("/home");
    m_env.insert(QStringLiteral("HOME"), home);
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    QDir().mkpath(home);
    QDir().mkpath(root + QStringLiteral("/run"));
    // Only the owner may read, write or enter the runtime folder.
    QFile::setPermissions(root + QStringLiteral("/run"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Until StartBus, the address names a socket in the root that this code never creates, so a
    // program looking for a bus there finds none.
    m_address = QStringLiteral("unix:path=%1/no-bus").arg(root);
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Registers the string map type so that it can be sent as the attribute argument of
    // SearchItems.
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

KeyringSession::~KeyringSession()
{
    // Each service is killed and given up to 5 seconds to end; then the named D-Bus connection is
    // dropped before the bus it uses goes away.
    for (const auto& process : m_services) {
        process->kill();
        process->waitForFinished(5000);
    }
    QDBusConnection::disconnectFromBus(ConnectionName());
    if (m_bus.state() == QProcess::NotRunning)
        return;
    // Its child ends with its standard input; the bus ends with the child.
    m_bus.closeWriteChannel();
    if (!m_bus.waitForFinished(10000)) {
        m_bus.kill();
        m_bus.waitForFinished(5000);
    }
    // The bus itself outlives dbus-run-session by a moment and then removes its socket, which
    // would race the removal of the test's folder.
    const QString socket
        = m_address.section(QLatin1Char(','), 0, 0).section(QStringLiteral("unix:path="), 1);
    // Example: the address "unix:path=/t/dbus-abc,guid=..." gives "/t/dbus-abc"; an address in
    // another form gives an empty path, and then there is no waiting.
    QDeadlineTimer deadline(5000);
    // Checks every 20 ms, for up to 5 seconds, whether the socket file still exists.
    while (!socket.isEmpty() && QFile::exists(socket) && !deadline.hasExpired())
        QTest::qWait(20);
}

bool KeyringSession::StartBus()
{
    const QString config = m_root + QStringLiteral("/bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // %1 in the configuration becomes the root, so the bus creates its socket inside the test
    // folder.
    file.write(QString::fromLatin1(kBusConfig).arg(m_root).toUtf8());
    file.close();
    m_bus.setProcessEnvironment(m_env);
    // The child shell prints the address that dbus-run-session gave it, then stays alive reading
    // its standard input; closing that input in the destructor ends the child, and with it the
    // bus.
    m_bus.start(QStringLiteral("dbus-run-session"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--"), QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null")});
    if (!m_bus.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(10000);
    // Waits until a whole line has arrived or 10 seconds have passed in total; an empty read after
    // that counts as failure.
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(int(deadline.remainingTime()))) { }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty())
        return false;
    // From now on, Bus() and every program started with m_env use the new bus.
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return Bus().isConnected();
}

bool KeyringSession::StartKeyring()
{
    auto& daemon = StartService(QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
            QStringLiteral("--components=secrets")});
    // With --unlock, the daemon reads the password from standard input, and closing the channel
    // marks where it ends.
    daemon.write(kUnlockPassword.toUtf8());
    daemon.closeWriteChannel();
    // The result only tells whether the daemon took the Secret Service name within 10 seconds.
    return WaitForName(kSecrets);
}

bool KeyringSession::StartSilentKeyring(const QString& program)
{
    // The program gets no arguments; success means it took the Secret Service name within 10
    // seconds.
    StartService(program, {});
    return WaitForName(kSecrets);
}

bool KeyringSession::LockKeyring()
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        kSecrets, kSecretsPath, kSecretService, QStringLiteral("Lock"));
    // Locks only the collection at the login path; true means the service sent an ordinary reply
    // and not an error.
    lock << QVariant::fromValue(QList<QDBusObjectPath> {
        QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    return Bus().call(lock).type() == QDBusMessage::ReplyMessage;
}

QStringList KeyringSession::Run(
    const QString& program, const QStringList& arguments, QString* failure)
{
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start(program, arguments);
    // A timeout after 60 seconds also ends up here, reported with whatever exit code the process
    // has at that moment.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *failure = QStringLiteral("%1 %2 ended with %3: %4")
                       .arg(program, arguments.join(QLatin1Char(' ')))
                       .arg(process.exitCode())
                       .arg(QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    // Empty lines are dropped, so a program that prints nothing also gives an empty list;
    // `failure` is written only on failure and is the one way to tell the two apart.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QPair<QString, int> KeyringSession::SecretTool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(m_env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("secret-tool"), arguments);
    // The result of the wait is not checked: after 20 seconds, the output read so far and the
    // current exit code are returned.
    tool.waitForFinished(20000);
    return {QString::fromUtf8(tool.readAll()), tool.exitCode()};
}

bool KeyringSession::HasLockedEntry(const QString& user, const QString& server)
{
    QDBusMessage search = QDBusMessage::createMethodCall(
        kSecrets, kSecretsPath, kSecretService, QStringLiteral("SearchItems"));
    search << QVariant::fromValue(QMap<QString, QString> {
        {QStringLiteral("user"), user}, {QStringLiteral("server"), server}});
    const QDBusMessage reply = Bus().call(search);
    // SearchItems answers with the unlocked and the locked item paths, and a non-empty second list
    // means there is a locked match; any other reply, such as an error, gives false.
    return reply.arguments().size() == 2
        && !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

QString KeyringSession::ConnectionName() const
{
    // The name comes from the root, so sessions in different folders never share a connection,
    // while every Bus() call of one session reuses the same connection.
    return QStringLiteral("test:") + m_root;
}

QDBusConnection KeyringSession::Bus()
{
    return QDBusConnection::connectToBus(m_address, ConnectionName());
}

QProcess& KeyringSession::StartService(const QString& program, const QStringList& arguments)
{
    // m_services owns every process so that the destructor can kill it; unique_ptr keeps each
    // QProcess at a fixed address while the vector grows, so the returned reference stays valid.
    m_services.push_back(std::make_unique<QProcess>());
    QProcess& process = *m_services.back();
    process.setProcessEnvironment(m_env);
    // Standard error passes through to the test's own error output, while standard output stays
    // readable here.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process;
}

bool KeyringSession::WaitForName(const QString& name)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Looks at the bus's list of names every 50 ms, with the event loop running, for up to 10
        // seconds.
        if (Bus().interface()->isServiceRegistered(name).value())
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool Installed(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}
