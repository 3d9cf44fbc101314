/*
 * Checks the registry wrappers. Text written with RegistryWriteValue reads back unchanged through
 * RegistryReadText for each value type, and missing values and keys read as empty. Key and value
 * names match regardless of case, deleting affects only the named value, and the autostart key and
 * root are checked for the per-user and the run-once case. init clears every value name the tests
 * write under kKey, so no row sees another's values.
 */
#include "platform/registry.h"
#include "support/isolated_home.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

namespace {

const QString kKey = QStringLiteral("Software\\Velmorin Software\\Test");
const QString kRunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        for (const char* name : {"Wert", "da", "Name", "NAME", "eins", "zwei"})
            RegistryDeleteValue(kUser, kKey, QString::fromLatin1(name));
    }

    void readsBackWhatWasWritten_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QString>("data");
        QTest::newRow("text") << RegistryType::Sz << QStringLiteral("C:\\Dokumente\\Autostart");
        QTest::newRow("empty text") << RegistryType::Sz << QString();
        QTest::newRow("umlauts") << RegistryType::Sz << QStringLiteral("Größe € ü");
        QTest::newRow("expandable, not expanded")
            << RegistryType::ExpandSz << QStringLiteral("%USERPROFILE%\\Start");
        // The length 4 keeps both embedded zero characters, and reading back must return all four.
        QTest::newRow("multi text keeps its zeros")
            << RegistryType::MultiSz << QString::fromLatin1("a\0b\0", 4);
        // Binary data travels as a QString whose characters carry the byte values, here 0x01, 0xff
        // and 0x7f.
        QTest::newRow("bytes") << RegistryType::Binary << QStringLiteral("\x01\xff\x7f");
    }
    void readsBackWhatWasWritten()
    {
        QFETCH(quint32, type);
        QFETCH(QString, data);
        RegistryWriteValue(kUser, kKey, QStringLiteral("Wert"), data, type);
        QVERIFY(RegistryValueExists(kUser, kKey, QStringLiteral("Wert")));
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("Wert")), data);
    }

    void missingValuesAndKeysReadEmpty()
    {
        // The type argument 1 is REG_SZ, plain text.
        RegistryWriteValue(kUser, kKey, QStringLiteral("da"), QStringLiteral("x"), 1);
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("fehlt")), QString());
        QVERIFY(!RegistryValueExists(kUser, kKey, QStringLiteral("fehlt")));
        QCOMPARE(RegistryReadText(kUser, kKey + QStringLiteral("\\Fehlt"), QStringLiteral("da")),
            QString());
        // The value exists only under the current user, so the same key under LocalMachine must
        // report it missing.
        QVERIFY(!RegistryValueExists(RegistryRoot::LocalMachine, kKey, QStringLiteral("da")));
    }

    void keysAreCreatedAndMatchedLikeTheRegistry()
    {
        RegistryWriteValue(
            kUser, QStringLiteral("A\\B\\C\\D"), QStringLiteral("Name"), QStringLiteral("tief"), 1);
        // A lowercase path with a trailing backslash and an uppercase value name still find the
        // value written under A\B\C\D as Name.
        QCOMPARE(RegistryReadText(kUser, QStringLiteral("a\\b\\c\\d\\"), QStringLiteral("NAME")),
            QStringLiteral("tief"));
        // Writing with differently cased names overwrites that same value instead of creating a
        // second one.
        RegistryWriteValue(
            kUser, QStringLiteral("a\\B\\c\\D"), QStringLiteral("name"), QStringLiteral("neu"), 1);
        QCOMPARE(RegistryReadText(kUser, QStringLiteral("A\\B\\C\\D"), QStringLiteral("Name")),
            QStringLiteral("neu"));
    }

    void deleteRemovesOnlyThatValueAndIgnoresMissingOnes()
    {
        RegistryWriteValue(kUser, kKey, QStringLiteral("eins"), QStringLiteral("1"), 1);
        RegistryWriteValue(kUser, kKey, QStringLiteral("zwei"), QStringLiteral("2"), 1);
        RegistryDeleteValue(kUser, kKey, QStringLiteral("eins"));
        QVERIFY(!RegistryValueExists(kUser, kKey, QStringLiteral("eins")));
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("zwei")), QStringLiteral("2"));

        // Deleting an already deleted value, or one under a key that does not exist, must leave
        // other values untouched and not fail.
        RegistryDeleteValue(kUser, kKey, QStringLiteral("eins"));
        RegistryDeleteValue(kUser, QStringLiteral("Gibt\\Es\\Nicht"), QStringLiteral("zwei"));
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("zwei")), QStringLiteral("2"));
    }

    void autostartLocations()
    {
        QCOMPARE(AutostartKeyPath(false), kRunKey);
        // true selects RunOnce under LocalMachine and false selects Run under CurrentUser.
        // 0x80000001 is the value Windows gives HKEY_CURRENT_USER.
        QCOMPARE(AutostartKeyPath(true), kRunKey + QStringLiteral("Once"));
        QCOMPARE(AutostartRoot(false), RegistryRoot::CurrentUser);
        QCOMPARE(AutostartRoot(true), RegistryRoot::LocalMachine);
        QCOMPARE(quint32(RegistryRoot::CurrentUser), 0x80000001u);
    }
};

QUORVANE_TEST_MAIN(TestRegistry, QCoreApplication)
#include "test_registry.moc"
