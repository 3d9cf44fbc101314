#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_keys.h"
#include "support/isolated_home.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Runs = QList<QStringList>;
using Entries = QMap<QString, QString>;
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(Entries)

namespace {

const QString kDomain = QStringLiteral("www.example.org");
const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kTestPassword = QStringLiteral("Testschlüssel");
// An entry that is there, in a locked collection.
const QString kLocked = QStringLiteral("(locked)");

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

// One case's desktop session: a home of its own, a bus from dbus-run-session, and what runs
// on it. Everything it started ends with it.
class Session
{
public:
    explicit Session(const QString& root)
        : m_root(root)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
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
        QFile::setPermissions(root + QStringLiteral("/run"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A bus address where nobody listens, until a bus is started.
        m_address = QStringLiteral("unix:path=%1/no-bus").arg(root);
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }

    ~Session()
    {
        for (const auto& process : m_services) {
            process->kill();
            process->waitForFinished(5000);
        }
        QDBusConnection::disconnectFromBus(ConnectionName());
        if (m_bus.state() != QProcess::NotRunning) {
            // Its child ends with its standard input; the bus ends with the child.
            m_bus.closeWriteChannel();
            if (!m_bus.waitForFinished(10000)) {
                m_bus.kill();
                m_bus.waitForFinished(5000);
            }
            // The bus itself outlives dbus-run-session by a moment and then removes its
            // socket, which would race the removal of the case's folder.
            const QString socket = m_address.section(QLatin1Char(','), 0, 0)
                                       .section(QStringLiteral("unix:path="), 1);
            QDeadlineTimer deadline(5000);
            while (!socket.isEmpty() && QFile::exists(socket) && !deadline.hasExpired())
                QTest::qWait(20);
        }
    }

    bool StartBus()
    {
        const QString config = m_root + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QString::fromLatin1(kBusConfig).arg(m_root).toUtf8());
        file.close();
        m_bus.setProcessEnvironment(m_env);
        m_bus.start(QStringLiteral("dbus-run-session"),
            {QStringLiteral("--config-file=") + config, QStringLiteral("--"), QStringLiteral("sh"),
                QStringLiteral("-c"),
                QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null")});
        if (!m_bus.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(int(deadline.remainingTime()))) { }
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (m_address.isEmpty())
            return false;
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return Bus().isConnected();
    }

    // gnome-keyring-daemon, unlocked with the test password from its standard input.
    bool StartKeyring()
    {
        auto& daemon = StartService(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                QStringLiteral("--components=secrets")});
        daemon.write(kTestPassword.toUtf8());
        daemon.closeWriteChannel();
        return WaitForName(kSecrets);
    }

    bool StartSilentKeyring()
    {
        StartService(QStringLiteral(QUORVANE_SILENT_SECRET_SERVICE), {});
        return WaitForName(kSecrets);
    }

    bool LockKeyring()
    {
        QDBusMessage lock
            = QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath> {
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
        return Bus().call(lock).type() == QDBusMessage::ReplyMessage;
    }

    // The client's lines, or a failure text.
    QStringList RunClient(const QStringList& arguments, QString* failure)
    {
        QProcess client;
        client.setProcessEnvironment(m_env);
        client.start(QStringLiteral(QUORVANE_KEYRING_CLIENT), arguments);
        if (!client.waitForFinished(60000) || client.exitCode() != 0) {
            *failure = QStringLiteral("keyring_client %1 ended with %2: %3")
                           .arg(arguments.join(' '))
                           .arg(client.exitCode())
                           .arg(QString::fromUtf8(client.readAllStandardError()));
            return {};
        }
        return QString::fromUtf8(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // secret-tool's output (standard output and error) and exit code.
    QPair<QString, int> SecretTool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_env);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral("secret-tool"), arguments);
        tool.waitForFinished(20000);
        return {QString::fromUtf8(tool.readAll()), tool.exitCode()};
    }

    // Whether the Secret Service holds an entry of that key in a locked collection.
    bool HasLockedEntry(const QString& key)
    {
        QDBusMessage search
            = QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
        search << QVariant::fromValue(QMap<QString, QString> {
            {QStringLiteral("user"), key}, {QStringLiteral("server"), kProductName}});
        const QDBusMessage reply = Bus().call(search);
        return reply.arguments().size() == 2
            && !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
    }

private:
    QString ConnectionName() const { return QStringLiteral("test:") + m_root; }
    QDBusConnection Bus() { return QDBusConnection::connectToBus(m_address, ConnectionName()); }

    QProcess& StartService(const QString& program, const QStringList& arguments)
    {
        m_services.push_back(std::make_unique<QProcess>());
        QProcess& process = *m_services.back();
        process.setProcessEnvironment(m_env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        return process;
    }

    bool WaitForName(const QString& name)
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (Bus().interface()->isServiceRegistered(name).value())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QString m_root;
    QString m_address;
    QProcessEnvironment m_env;
    QProcess m_bus;
    std::vector<std::unique_ptr<QProcess>> m_services;
};

bool Installed(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

} // namespace

// The password keeper on a real keyring: gnome-keyring-daemon on a bus of the test's own, read
// back with secret-tool; and the sessions without one. Each case runs the keeper in a client
// process of its own, as QtKeychain and GLib keep their bus for the life of a process.
class TestKeyringSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void session_data();
    void session();
};

void TestKeyringSession::initTestCase()
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"}) {
        if (!Installed(program))
            QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it")
                                 .arg(QString::fromLatin1(program))));
    }
}

void TestKeyringSession::session_data()
{
    QTest::addColumn<QString>("keyring"); // running, none (a bus without), silent, no bus
    QTest::addColumn<QString>("iniBefore");
    QTest::addColumn<Runs>("runs"); // client arguments after the INI path; "@lock" locks
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Entries>("entries"); // key: password, kLocked, or empty for none
    QTest::addColumn<QString>("iniAfter");

    const QString d = kDomain;
    const QString key = QStringLiteral("kunde@www.example.org");
    const QString notice
        = QStringLiteral("notice: Passwort in der Datei gespeichert (kein Schlüsselbund)");
    const QString stored = QStringLiteral("stored keyring none saved");

    QTest::newRow("fresh store") << "running"
                                 << "" << Runs {{"store", d, "kunde", "geheim"}}
                                 << QStringList {stored} << Entries {{key, "geheim"}} << "";
    QTest::newRow("INI password moves into the keyring")
        << "running"
        << "geheim" << Runs {{"load", d, "kunde"}}
        << QStringList {"loaded file none [geheim]", stored} << Entries {{key, "geheim"}} << "";
    QTest::newRow("locked, unlock refused")
        << "running"
        << ""
        << Runs {{"store", d, "kunde", "geheim"}, {"@lock"}, {"load", d, "kunde"},
               {"store", d, "kunde", "neu"}}
        << QStringList {stored, "loaded nowhere unlock-refused []",
               "stored file unlock-refused saved", notice}
        << Entries {{key, kLocked}} << "neu";
    QTest::newRow("no session bus")
        << "no bus"
        << "geheim"
        << Runs {{"load", d, "kunde", "store", d, "kunde", "neu", "store", d, "kunde", "neuer"}}
        << QStringList {"loaded file no-session-bus [geheim]", "stored file no-session-bus saved",
               notice, "stored file no-session-bus saved"}
        << Entries {} << "neuer";
    QTest::newRow("no keyring service")
        << "none"
        << "" << Runs {{"store", d, "kunde", "geheim"}}
        << QStringList {"stored file no-service saved", notice} << Entries {} << "geheim";
    QTest::newRow("keyring does not answer")
        << "silent"
        << "geheim" << Runs {{"load", d, "kunde", "store", d, "kunde", "neu"}}
        << QStringList {"loaded file timeout [geheim]", "stored file timeout saved", notice}
        << Entries {} << "neu";
    QTest::newRow("two domains")
        << "running"
        << ""
        << Runs {{"store", "a.example.org", "kunde", "eins", "store", "b.example.org", "kunde",
                     "zwei"},
               {"load", "a.example.org", "kunde", "load", "b.example.org", "kunde"}}
        << QStringList {stored, stored, "loaded keyring none [eins]", "loaded keyring none [zwei]"}
        << Entries {{"kunde@a.example.org", "eins"}, {"kunde@b.example.org", "zwei"}} << "";
    QTest::newRow("changed login")
        << "running"
        << ""
        << Runs {{"store", d, "kunde", "geheim"},
               {"load", d, "kunde", "store", d, "kunde2", "geheim"}}
        << QStringList {stored, "loaded keyring none [geheim]", stored}
        << Entries {{key, ""}, {"kunde2@www.example.org", "geheim"}} << "";
    QTest::newRow("check reads the keyring")
        << "running"
        << "" << Runs {{"store", d, "kunde", "geheim"}, {"--read-only", "load", d, "kunde"}}
        << QStringList {stored, "loaded keyring none [geheim]"} << Entries {{key, "geheim"}} << "";
    QTest::newRow("check leaves the INI as it is")
        << "running"
        << "geheim" << Runs {{"--read-only", "load", d, "kunde"}}
        << QStringList {"loaded file none [geheim]"} << Entries {{key, ""}} << "geheim";
    QTest::newRow("back into the file")
        << "running"
        << "" << Runs {{"store", d, "kunde", "geheim"}, {"--home-file", "load", d, "kunde"}}
        << QStringList {stored, "loaded keyring none [geheim]", "stored file none saved"}
        << Entries {{key, ""}} << "geheim";
}

void TestKeyringSession::session()
{
    QFETCH(QString, keyring);
    QFETCH(QString, iniBefore);
    QFETCH(Runs, runs);
    QFETCH(QStringList, lines);
    QFETCH(Entries, entries);
    QFETCH(QString, iniAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(kIniFileName);
    QVERIFY(StoreField(DomainField, kDomain, ini));
    QVERIFY(StoreField(PasswordField, iniBefore, ini));

    Session session(dir.path());
    if (keyring != QLatin1String("no bus"))
        QVERIFY(session.StartBus());
    if (keyring == QLatin1String("running"))
        QVERIFY(session.StartKeyring());
    else if (keyring == QLatin1String("silent"))
        QVERIFY(session.StartSilentKeyring());

    QStringList output;
    for (const QStringList& run : runs) {
        if (run == QStringList {QStringLiteral("@lock")}) {
            QVERIFY(session.LockKeyring());
            continue;
        }
        QString failure;
        output += session.RunClient(QStringList {ini} + run, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QCOMPARE(output, lines);

    QCOMPARE(StoredField(PasswordField, ini), iniAfter);
    // The file never holds a password in the clear, and holds the empty value once the keyring
    // took it.
    const QString raw = ReadIniValue(kIniSection, Setting::Password.Name(), QString(), ini);
    QVERIFY(iniAfter.isEmpty() ? raw.isEmpty() : !raw.contains(iniAfter));

    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const QStringList attributes {
            QStringLiteral("user"), entry.key(), QStringLiteral("server"), kProductName};
        if (entry.value() == kLocked) {
            QVERIFY2(session.HasLockedEntry(entry.key()), qPrintable(entry.key()));
            continue;
        }
        const auto [secret, code] = session.SecretTool(QStringList {"lookup"} + attributes);
        QCOMPARE(code == 0 ? secret : QString(), entry.value());
        if (entry.value().isEmpty())
            continue;
        const auto [listing, searched]
            = session.SecretTool(QStringList {"search", "--all"} + attributes);
        QCOMPARE(searched, 0);
        QVERIFY2(listing.contains(QStringLiteral("label = Quorvane: ") + entry.key()),
            qPrintable(listing));
        QVERIFY2(listing.contains(QStringLiteral("schema = org.qt.keychain")), qPrintable(listing));
    }
}

QUORVANE_TEST_MAIN(TestKeyringSession, QCoreApplication)
#include "test_keyring_session.moc"
