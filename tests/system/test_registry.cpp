/*
 * Checks the registry emulation from the outside. Values written under a key read back unchanged
 * as text, and key and value names match regardless of case. The current user's Run key is kept as
 * desktop entries in the autostart folder, while other keys, RunOnce and the machine root stay in
 * a JSON store under the user config folder. init clears both places so that each test starts with
 * nothing stored. The tests then look at the files directly to see where a value landed.
 */
#include "support/isolated_home.h"
#include "support/test_files.h"
#include "system/registry.h"
#include "system/registry_autostart_entries.h"

#include <QDir>
#include <QFile>

namespace {

const QString kKey = QStringLiteral("Software\\Velmorin Software\\Test");
const QString kRunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

QString StoreFolder()
{
    return UserConfigFolder() + QStringLiteral("/Velmorin Software/registry");
}

QString StoreFile()
{
    // Values under the current user's root land in this file, and its bytes are compared to show
    // whether a write happened.
    return StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.json");
}

QString AutostartFolder()
{
    return UserConfigFolder() + QStringLiteral("/autostart");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing folders first, since init may just have removed the store or autostart
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY in this helper returns only from the helper, but the failure is still recorded for
    // the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QDir(StoreFolder()).removeRecursively();
        QDir(AutostartFolder()).removeRecursively();
    }

    void readsBackWhatWasWritten_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QString>("data");
        QTest::newRow("text") << RegistryType::Sz << QStringLiteral("C:\\Dokumente\\Autostart");
        QTest::newRow("empty text") << RegistryType::Sz << QString();
        QTest::newRow("umlauts") << RegistryType::Sz << QStringLiteral("Größe € ü");
        // The %USERPROFILE% text must come back as written, not replaced by the variable's value.
        QTest::newRow("expandable, not expanded")
            << RegistryType::ExpandSz << QStringLiteral("%USERPROFILE%\\Start");
        // fromLatin1 with an explicit length keeps the embedded zeros, giving four characters: a,
        // zero, b, zero.
        QTest::newRow("multi text keeps its zeros")
            << RegistryType::MultiSz << QString::fromLatin1("a\0b\0", 4);
        // The escapes give three characters with codes 1, 255 and 127, which must come back
        // unchanged.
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
        RegistryWriteValue(kUser, kKey, QStringLiteral("da"), QStringLiteral("x"), 1);
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("fehlt")), QString());
        QVERIFY(!RegistryValueExists(kUser, kKey, QStringLiteral("fehlt")));
        // A missing subkey below an existing key reads as empty, just as a missing value does.
        QCOMPARE(RegistryReadText(kUser, kKey + QStringLiteral("\\Fehlt"), QStringLiteral("da")),
            QString());
        QVERIFY(!RegistryValueExists(RegistryRoot::LocalMachine, kKey, QStringLiteral("da")));
    }

    void keysAreCreatedAndMatchedLikeTheRegistry()
    {
        // Intermediate keys A, B and C are created on the way, and the read below finds the value
        // despite other case and a trailing backslash.
        RegistryWriteValue(
            kUser, QStringLiteral("A\\B\\C\\D"), QStringLiteral("Name"), QStringLiteral("tief"), 1);
        QCOMPARE(RegistryReadText(kUser, QStringLiteral("a\\b\\c\\d\\"), QStringLiteral("NAME")),
            QStringLiteral("tief"));
        // Writing with different case replaces the same value instead of adding a second one.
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

        // A snapshot of the store shows that deleting a missing value or key leaves the file byte
        // for byte unchanged.
        const QByteArray before = FileBytes(StoreFile());
        RegistryDeleteValue(kUser, kKey, QStringLiteral("eins"));
        RegistryDeleteValue(kUser, QStringLiteral("Gibt\\Es\\Nicht"), QStringLiteral("zwei"));
        QCOMPARE(FileBytes(StoreFile()), before);
    }

    void autostartLocations()
    {
        QCOMPARE(AutostartKeyPath(false), kRunKey);
        // With true, the key path is the Run key with Once appended and the root is LocalMachine.
        QCOMPARE(AutostartKeyPath(true), kRunKey + QStringLiteral("Once"));
        QCOMPARE(AutostartRoot(false), RegistryRoot::CurrentUser);
        QCOMPARE(AutostartRoot(true), RegistryRoot::LocalMachine);
        // The root's number matches the Windows HKEY_CURRENT_USER handle value.
        QCOMPARE(quint32(RegistryRoot::CurrentUser), 0x80000001u);
    }

    void runKeyValuesAreAutostartEntries_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("plain") << QStringLiteral("\"/opt/quorvane/quorvane\" /AUTOSTART");
        // Quotes, backslashes, a dollar sign and percent signs must survive escaping for the
        // command and again for the desktop entry.
        QTest::newRow("escapes of both levels")
            << QStringLiteral("\"/home/a b/\\$x\\\\y\\\"z 100%%\" /AUTOSTART");
        QTest::newRow("leading blank, tab and line break") << QStringLiteral(" a\tb\nc\r\\n");
    }
    void runKeyValuesAreAutostartEntries()
    {
        QFETCH(QString, command);
        const QString entry = AutostartFolder() + QStringLiteral("/Quorvane.desktop");
        RegistryWriteValue(kUser, kRunKey, QStringLiteral("Quorvane"), command, RegistryType::Sz);

        QVERIFY(QFileInfo(entry).isFile());
        const QString text = QString::fromUtf8(FileBytes(entry));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Quorvane\n")));
        QCOMPARE(text.count(QLatin1Char('\n')), text.split(QLatin1Char('\n')).size() - 1);
        QVERIFY(!QFile::exists(StoreFile())); // not in the file store

        QVERIFY(RegistryValueExists(kUser, kRunKey, QStringLiteral("Quorvane")));
        // Reading goes through the desktop entry and must undo its escaping to give the command
        // exactly as written.
        QCOMPARE(RegistryReadText(kUser, kRunKey, QStringLiteral("Quorvane")), command);

        // Deleting the value removes the entry file itself.
        RegistryDeleteValue(kUser, kRunKey, QStringLiteral("Quorvane"));
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!RegistryValueExists(kUser, kRunKey, QStringLiteral("Quorvane")));
    }

    void entriesWrittenByOthersCountAsValues()
    {
        // The comment line and the Exec of another group before [Desktop Entry] must be ignored,
        // blanks around = allowed, and \s read as a space.
        WriteFile(AutostartFolder() + QStringLiteral("/Fremd.desktop"),
            "# von Hand\n[Desktop Action x]\nExec=falsch\n[Desktop Entry]\nName=Fremd\n"
            "Exec = /usr/bin/fremd --leise\\sjetzt\n");
        // The value name is the file name without .desktop.
        QVERIFY(RegistryValueExists(kUser, kRunKey, QStringLiteral("Fremd")));
        QCOMPARE(RegistryReadText(kUser, kRunKey, QStringLiteral("Fremd")),
            QStringLiteral("/usr/bin/fremd --leise jetzt"));

        // An entry without Exec still counts as an existing value and reads as empty text.
        WriteFile(AutostartFolder() + QStringLiteral("/Leer.desktop"), "[Desktop Entry]\n");
        QVERIFY(RegistryValueExists(kUser, kRunKey, QStringLiteral("Leer")));
        QCOMPARE(RegistryReadText(kUser, kRunKey, QStringLiteral("Leer")), QString());
    }

    void runOnceAndTheMachineListStayInTheStore()
    {
        // Neither RunOnce nor the machine root is mapped to the autostart folder, so no folder
        // appears and both values come from the store.
        RegistryWriteValue(
            kUser, AutostartKeyPath(true), QStringLiteral("Q"), QStringLiteral("x"), 1);
        RegistryWriteValue(
            RegistryRoot::LocalMachine, kRunKey, QStringLiteral("Q"), QStringLiteral("y"), 1);
        QVERIFY(!QDir(AutostartFolder()).exists());
        QCOMPARE(RegistryReadText(kUser, AutostartKeyPath(true), QStringLiteral("Q")),
            QStringLiteral("x"));
        QCOMPARE(RegistryReadText(RegistryRoot::LocalMachine, kRunKey, QStringLiteral("Q")),
            QStringLiteral("y"));
    }

    void valueNamesCannotLeaveTheAutostartFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../Ausbruch");
        QTest::newRow("subfolder") << QStringLiteral("a/b");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }
    void valueNamesCannotLeaveTheAutostartFolder()
    {
        QFETCH(QString, name);
        // Names that point outside the folder or at the folder itself are written nowhere and do
        // not count as values.
        RegistryWriteValue(kUser, kRunKey, name, QStringLiteral("x"), 1);
        QVERIFY(!RegistryValueExists(kUser, kRunKey, name));
        QVERIFY(!QFile::exists(UserConfigFolder() + QStringLiteral("/Ausbruch.desktop")));
        QVERIFY(
            QDir(AutostartFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void fallsBackToDotConfigWithoutXdgConfigHome()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is not valid under the XDG base directory rules, so the entry
        // must go under ~/.config.
        qputenv("XDG_CONFIG_HOME", "relativ/ist/ungueltig");
        RegistryWriteValue(kUser, kRunKey, QStringLiteral("Quorvane"), QStringLiteral("x"), 1);
        const QString entry
            = QDir::homePath() + QStringLiteral("/.config/autostart/Quorvane.desktop");
        // The result is taken before cleanup so that the entry and the variable are restored even
        // when the check fails.
        const bool written = QFile::exists(entry);
        QFile::remove(entry);
        qputenv("XDG_CONFIG_HOME", saved);
        QVERIFY(written);
    }

    void unreadableStoreIsKeptAsideNotOverwritten()
    {
        WriteFile(StoreFile(), "{ kaputt");
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("x")), QString());
        QVERIFY(!RegistryValueExists(kUser, kKey, QStringLiteral("x")));

        // Writing starts a fresh store and keeps the unreadable bytes beside it, with .corrupt
        // appended to the file name.
        RegistryWriteValue(kUser, kKey, QStringLiteral("x"), QStringLiteral("neu"), 1);
        QCOMPARE(RegistryReadText(kUser, kKey, QStringLiteral("x")), QStringLiteral("neu"));
        QCOMPARE(FileBytes(StoreFile() + QStringLiteral(".corrupt")), QByteArray("{ kaputt"));
    }
};

QUORVANE_TEST_MAIN(TestRegistry, QCoreApplication)
#include "test_registry.moc"
