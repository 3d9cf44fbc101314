#include "platform/autostart.h"
#include "platform/autostart_entries.h"
#include "support/isolated_home.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

namespace {

QString AutostartFolder()
{
    return UserConfigFolder() + QStringLiteral("/autostart");
}

AutostartEntries Entries()
{
    return AutostartEntries(AutostartFolder());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestAutostartEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir(AutostartFolder()).removeRecursively(); }

    void userLogonListIsTheAutostartFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("plain") << QStringLiteral("\"/opt/quorvane/quorvane\" /AUTOSTART");
        QTest::newRow("escapes of both levels")
            << QStringLiteral("\"/home/a b/\\$x\\\\y\\\"z 100%%\" /AUTOSTART");
        QTest::newRow("leading blank, tab and line break") << QStringLiteral(" a\tb\nc\r\\n");
    }
    void userLogonListIsTheAutostartFolder()
    {
        QFETCH(QString, command);
        const QString entry = AutostartFolder() + QStringLiteral("/Quorvane.desktop");
        AutostartWrite(QStringLiteral("Quorvane"), command, false, false);

        QVERIFY(QFileInfo(entry).isFile());
        const QString text = QString::fromUtf8(FileBytes(entry));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Quorvane\n")));
        // Every value stays on its line: the command cannot add keys of its own.
        QCOMPARE(text.count(QStringLiteral("\nExec=")), 1);
        QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(),
            text.count(QLatin1Char('=')) - command.count(QLatin1Char('=')) + 1);

        QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Quorvane")), command);

        AutostartDelete(QStringLiteral("Quorvane"), false, false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!AutostartExists(QStringLiteral("Quorvane"), false, false));
    }

    void entriesWrittenByOthersAreRead()
    {
        WriteFile(AutostartFolder() + QStringLiteral("/Fremd.desktop"),
            "# von Hand\n[Desktop Action x]\nExec=falsch\n[Desktop Entry]\nName=Fremd\n"
            "Exec = /usr/bin/fremd --leise\\sjetzt\n");
        QVERIFY(AutostartExists(QStringLiteral("Fremd"), false, false));
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Fremd")),
            QStringLiteral("/usr/bin/fremd --leise jetzt"));

        WriteFile(AutostartFolder() + QStringLiteral("/Leer.desktop"), "[Desktop Entry]\n");
        QVERIFY(AutostartExists(QStringLiteral("Leer"), false, false));
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Leer")), QString());
    }

    void otherListsAreNotAvailable()
    {
        AutostartWrite(QStringLiteral("Q"), QStringLiteral("x"), false, true);
        AutostartWrite(QStringLiteral("Q"), QStringLiteral("y"), true, false);
        QVERIFY(!QDir(AutostartFolder()).exists());
        QVERIFY(!AutostartExists(QStringLiteral("Q"), false, true));
        QVERIFY(!AutostartExists(QStringLiteral("Q"), true, false));
        QCOMPARE(StartupShortcutPath(), QString());
    }

    void namesCannotLeaveTheAutostartFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../Ausbruch");
        QTest::newRow("subfolder") << QStringLiteral("a/b");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }
    void namesCannotLeaveTheAutostartFolder()
    {
        QFETCH(QString, name);
        AutostartWrite(name, QStringLiteral("x"), false, false);
        QVERIFY(!AutostartExists(name, false, false));
        QVERIFY(!QFile::exists(UserConfigFolder() + QStringLiteral("/Ausbruch.desktop")));
        QVERIFY(
            QDir(AutostartFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void fallsBackToDotConfigWithoutXdgConfigHome()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "relativ/ist/ungueltig");
        AutostartWrite(QStringLiteral("Quorvane"), QStringLiteral("x"), false, false);
        const QString entry
            = QDir::homePath() + QStringLiteral("/.config/autostart/Quorvane.desktop");
        const bool written = QFile::exists(entry);
        QFile::remove(entry);
        qputenv("XDG_CONFIG_HOME", saved);
        QVERIFY(written);
    }
};

QUORVANE_TEST_MAIN(TestAutostartEntries, QCoreApplication)
#include "test_autostart_entries.moc"
