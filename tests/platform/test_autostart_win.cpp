#include "core/program/file_exists.h"
#include "core/program/product.h"
#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/registry.h"
#include "platform/system_connection_probe.h"
#include "support/isolated_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <windows.h>

namespace {

const QString kRunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kSwitch = QStringLiteral(" /AUTOSTART");

std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

DWORD Attributes(const QString& path)
{
    return GetFileAttributesW(Wide(path).c_str());
}

} // namespace

// The Windows side of starting at logon and of the connection probe, against the registry and
// the Internet library of the system it runs on (Wine in `make test-windows`).
class TestAutostartWin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runKeyHoldsTheQuotedProgramPath()
    {
        const QString command = AutostartCommandLine(ExeFilePath());
        // The whole path in quotes, so that a folder with blanks cannot start another program.
        QVERIFY2(command.startsWith('"') && command.endsWith('"' + kSwitch), qPrintable(command));
        const QString path = command.mid(1, command.size() - kSwitch.size() - 2);
        QVERIFY2(path.contains('\\') && !path.contains('/'), qPrintable(path));
        QVERIFY(path.endsWith(QStringLiteral(".exe")));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        AutostartWrite(kProductName, command, false, false);
        QVERIFY(AutostartExists(kProductName, false, false));
        QCOMPARE(RegistryReadText(RegistryRoot::CurrentUser, kRunKey, kProductName), command);
        QVERIFY(!AutostartExists(kProductName, false, true)); // not in RunOnce
        AutostartDelete(kProductName, false, false);
        QVERIFY(!AutostartExists(kProductName, false, false));
        QVERIFY(RegistryReadText(RegistryRoot::CurrentUser, kRunKey, kProductName).isEmpty());
    }

    // The old shortcut the migration looks for, in the Startup folder the registry names.
    void startupShortcutIsInTheUsersStartupFolder()
    {
        const QString folder = RegistryReadText(RegistryRoot::CurrentUser,
            QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Startup"));
        QVERIFY(!folder.isEmpty());
        QCOMPARE(StartupShortcutPath(), folder + QStringLiteral("\\Quorvane.lnk"));
    }

    // What the migration and the help lookup count as a file: the file itself (a shortcut is
    // not followed), neither a folder nor marked hidden or system.
    void shortcutAndFileExistence_data()
    {
        QTest::addColumn<QString>("kind"); // file, folder or none
        QTest::addColumn<uint>("attributes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("plain") << "file" << uint(FILE_ATTRIBUTE_NORMAL) << true;
        QTest::newRow("read-only") << "file" << uint(FILE_ATTRIBUTE_READONLY) << true;
        QTest::newRow("archive") << "file" << uint(FILE_ATTRIBUTE_ARCHIVE) << true;
        QTest::newRow("hidden") << "file" << uint(FILE_ATTRIBUTE_HIDDEN) << false;
        QTest::newRow("system") << "file" << uint(FILE_ATTRIBUTE_SYSTEM) << false;
        QTest::newRow("hidden, system, read-only")
            << "file"
            << uint(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY)
            << false;
        QTest::newRow("folder") << "folder" << uint(FILE_ATTRIBUTE_NORMAL) << false;
        QTest::newRow("missing") << "none" << uint(FILE_ATTRIBUTE_NORMAL) << false;
    }
    void shortcutAndFileExistence()
    {
        QFETCH(QString, kind);
        QFETCH(uint, attributes);
        QFETCH(bool, exists);
        QTemporaryDir folder;
        // Not a shortcut Windows could follow: like one whose program has moved away.
        const QString path = folder.path() + QStringLiteral("/Quorvane.lnk");
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        if (kind != QLatin1String("none") && attributes != FILE_ATTRIBUTE_NORMAL) {
            QVERIFY(SetFileAttributesW(Wide(path).c_str(), attributes));
            if ((Attributes(path) & attributes) != attributes)
                QSKIP("this file system keeps no such marks");
        }
        QCOMPARE(FileExists(path), exists);
        QCOMPARE(StartupShortcutExists(path), exists);
        SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    void wininetProbeGivesALevelAndANameWhenOnline()
    {
        const auto probe = CreateSystemProbe();
        const int level = probe->ComponentLevel();
        QVERIFY2(level == 0 || level == 4 || level == 5, qPrintable(QString::number(level)));
        QString name;
        const bool online = probe->Connected(&name);
        qInfo("level %d, online %d, connection \"%s\"", level, int(online), qPrintable(name));
        if (level == 5 && online)
            QVERIFY(!name.isEmpty());
    }
};

QUORVANE_TEST_MAIN(TestAutostartWin, QCoreApplication)
#include "test_autostart_win.moc"
