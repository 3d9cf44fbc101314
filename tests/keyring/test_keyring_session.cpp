#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "support/isolated_home.h"
#include "support/keyring_session.h"

#include <QTemporaryDir>
#include <QtTest>

using Runs = QList<QStringList>;
using Entries = QMap<QString, QString>;
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(Entries)

namespace {

const QString kDomain = QStringLiteral("www.example.org");
// An entry that is there, in a locked collection.
const QString kLocked = QStringLiteral("(locked)");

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

    KeyringSession session(dir.path());
    if (keyring != QLatin1String("no bus"))
        QVERIFY(session.StartBus());
    if (keyring == QLatin1String("running"))
        QVERIFY(session.StartKeyring());
    else if (keyring == QLatin1String("silent"))
        QVERIFY(session.StartSilentKeyring(QStringLiteral(QUORVANE_SILENT_SECRET_SERVICE)));

    QStringList output;
    for (const QStringList& run : runs) {
        if (run == QStringList {QStringLiteral("@lock")}) {
            QVERIFY(session.LockKeyring());
            continue;
        }
        QString failure;
        output += session.Run(
            QStringLiteral(QUORVANE_KEYRING_CLIENT), QStringList {ini} + run, &failure);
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
            QVERIFY2(session.HasLockedEntry(entry.key(), kProductName), qPrintable(entry.key()));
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
