#include "core/program/product.h"
#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/registry.h"
#include "platform/system_connection_probe.h"
#include "support/isolated_home.h"

#include <QFileInfo>

namespace {

const QString kRunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kSwitch = QStringLiteral(" /AUTOSTART");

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
