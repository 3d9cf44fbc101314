/*
 * Tests the autostart check box. InitAutostartOption sets the box from the stored desktop entry
 * and arms it. After that, each change of the box goes through SetAutostart, which writes or
 * removes the entry. The tests also cover moving a startup shortcut into an entry, with failing
 * steps simulated through ShortcutFileOps. They further check how the command is quoted in Exec
 * form and on Windows, and that a program run from a temporary folder is refused. init clears the
 * autostart folder so that every test starts without an entry.
 */
#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/autostart_entries.h"
#include "support/autostart_place.h"
#include "support/exec_arguments.h"
#include "support/isolated_home.h"
#include "support/recording_prompts.h"
#include "support/test_files.h"
#include "ui/window/autostart_option.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

namespace {

QString EntryFile()
{
    return UserConfigFolder() + QStringLiteral("/autostart/Quorvane.desktop");
}

QString StoredCommand()
{
    // Reads the Exec command back through the program's own reader, and an absent entry gives an
    // empty string.
    return AutostartEntries(AutostartEntries::DefaultFolder())
        .ReadCommand(QStringLiteral("Quorvane"))
        .value_or(QString());
}

// The main window's wiring: every change of the box runs its click handler.
struct AutostartBox
{
    // The program defaults to the test binary's own path, so the written command points at a real
    // executable.
    explicit AutostartBox(QString program = ExeFilePath())
        : programFile(std::move(program))
    {
        // stateChanged also fires for setChecked, so the tests drive the handler by setting the
        // box.
        QObject::connect(
            &box, &QCheckBox::stateChanged, [this] { SetAutostart(box, messages, programFile); });
    }
    QString programFile;
    RecordingPrompts messages;
    // The box is declared last so it is destroyed first, before the prompts and the path its
    // handler uses.
    QCheckBox box;
};

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir(UserConfigFolder() + QStringLiteral("/autostart")).removeRecursively(); }

    void freshStartLeavesBoxClearAndTouchesNothing()
    {
        AutostartBox b;
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts);
        QCOMPARE(b.box.checkState(), Qt::Unchecked);
        // The box ends with its Tag property set to OK even when no entry was found.
        QCOMPARE(b.box.property("Tag").toString(), QStringLiteral("OK"));
        // Looking for an entry must not create the autostart folder.
        QVERIFY(!QDir(UserConfigFolder() + QStringLiteral("/autostart")).exists());
        QVERIFY(prompts.messages.isEmpty());
    }

    void tickingWritesQuotedCommandAndClearingRemovesIt()
    {
        QUORVANE_REQUIRE_AUTOSTART_PLACE();
        AutostartBox b;
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts);
        b.box.setChecked(true);
        QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
        const QString command = StoredCommand();
        // The program path must be quoted so that ExecArguments splits it back into the path and
        // /AUTOSTART.
        QVERIFY2(command.startsWith(QLatin1Char('"')), qPrintable(command));
        QCOMPARE(
            ExecArguments(command), QStringList({ExeFilePath(), QStringLiteral("/AUTOSTART")}));

        b.box.setChecked(false);
        QVERIFY(!QFile::exists(EntryFile()));
        QVERIFY(!AutostartExists(QStringLiteral("Quorvane"), false, false));
    }

    void startWithEntryTicksBoxWithoutRewritingIt()
    {
        // An entry pointing at another location still ticks the box, and the compared bytes show
        // it is not rewritten with the current path.
        AutostartWrite(
            QStringLiteral("Quorvane"), QStringLiteral("\"/alter/ort\" /AUTOSTART"), false, false);
        const QByteArray before = FileBytes(EntryFile());
        AutostartBox b;
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts);
        QCOMPARE(b.box.checkState(), Qt::Checked);
        QCOMPARE(FileBytes(EntryFile()), before);
    }

    void boxDoesNothingBeforeItIsArmed()
    {
        AutostartBox b;
        // Without InitAutostartOption the handler runs, but it must write nothing.
        b.box.setChecked(true);
        QVERIFY(!QFile::exists(EntryFile()));
    }

    void startupShortcutIsMigratedOnce()
    {
        QUORVANE_REQUIRE_AUTOSTART_PLACE();
        QTemporaryDir startup;
        const QString shortcut = startup.path() + QStringLiteral("/Quorvane.lnk");
        {
            QFile file(shortcut);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Migration must delete the shortcut even though it is read-only.
        QFile::setPermissions(shortcut, QFileDevice::ReadOwner); // read-only

        AutostartBox first;
        RecordingPrompts prompts;
        InitAutostartOption(first.box, prompts, RealShortcutFileOps(), shortcut);
        QVERIFY(!QFile::exists(shortcut));
        QCOMPARE(first.box.checkState(), Qt::Checked);
        QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
        QVERIFY(prompts.messages.isEmpty());

        // A second start finds the entry but no shortcut, so the box stays ticked and no message
        // is shown.
        AutostartBox second;
        InitAutostartOption(second.box, prompts, RealShortcutFileOps(), shortcut);
        QCOMPARE(second.box.checkState(), Qt::Checked);
        QVERIFY(prompts.messages.isEmpty());
    }

    // A shortcut whose program has moved away is migrated like any other.
    void danglingShortcutIsMigratedToo()
    {
        QUORVANE_REQUIRE_AUTOSTART_PLACE();
        QTemporaryDir startup;
        const QString shortcut = startup.path() + QStringLiteral("/Quorvane.lnk");
        // The link's target does not exist, so QFile::exists would be false for it; the check
        // below therefore asks isSymLink instead.
        QVERIFY(QFile::link(startup.path() + QStringLiteral("/moved-away"), shortcut));
        AutostartBox b;
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts, RealShortcutFileOps(), shortcut);
        QVERIFY(!QFileInfo(shortcut).isSymLink());
        QCOMPARE(b.box.checkState(), Qt::Checked);
        QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
        QVERIFY(prompts.messages.isEmpty());
    }

    void failedMigrationStepsAreReportedAndEntryIsWrittenAnyway_data()
    {
        QTest::addColumn<bool>("attributesFail");
        QTest::addColumn<bool>("removeFails");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("file cannot be deleted")
            << false << true << QStringList {QStringLiteral("Datei nicht löschbar: ")};
        QTest::newRow("attributes cannot be cleared")
            << true << false << QStringList {QStringLiteral("Attribute nicht löschbar: ")};
        QTest::newRow("neither") << true << true
                                 << QStringList {QStringLiteral("Attribute nicht löschbar: "),
                                        QStringLiteral("Datei nicht löschbar: ")};
    }
    void failedMigrationStepsAreReportedAndEntryIsWrittenAnyway()
    {
        QUORVANE_REQUIRE_AUTOSTART_PLACE();
        QFETCH(bool, attributesFail);
        QFETCH(bool, removeFails);
        QFETCH(QStringList, messages);
        QTemporaryDir startup;
        const QString shortcut = startup.path() + QStringLiteral("/Quorvane.lnk");
        {
            QFile file(shortcut);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Deletion cannot be refused to root on a writable disk, so the locked file is played.
        const ShortcutFileOps real = RealShortcutFileOps();
        // Each step fails when its flag says so and otherwise uses the real operation.
        const ShortcutFileOps locked {
            [&](const QString& path) { return !attributesFail && real.clearAttributes(path); },
            [&](const QString& path) { return !removeFails && real.remove(path); },
        };

        // If the removal succeeded, the loop ends after one pass because the shortcut is gone.
        for (int start = 0; start < 2; ++start) { // the same again while the file stays
            AutostartBox b;
            RecordingPrompts prompts;
            InitAutostartOption(b.box, prompts, locked, shortcut);
            QCOMPARE(prompts.messages.size(), messages.size());
            for (int i = 0; i < messages.size(); ++i) {
                // Each message is its fixed text followed by the shortcut path, with the
                // attributes message before the removal message.
                QCOMPARE(prompts.messages[i].first, messages[i] + shortcut);
                QCOMPARE(prompts.messages[i].second, Prompts::Icon::Information);
            }
            // Despite the failed steps, the entry is written and the box is ticked.
            QCOMPARE(b.box.checkState(), Qt::Checked);
            QCOMPARE(b.box.property("Tag").toString(), QStringLiteral("OK"));
            QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
            if (!removeFails)
                break;
        }
    }

    void commandsQuoteThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/usr/lib/quorvane/quorvane");
        QTest::newRow("blanks") << QStringLiteral("/home/anna/Meine Programme/quorvane");
        // Dollar sign, backquote, quote, backslash, percent sign and shell separators must all
        // come back unchanged.
        QTest::newRow("shell and field characters")
            << QStringLiteral("/tmp/a$b`c\"d\\e%f;g&h|i/quorvane");
    }
    void commandsQuoteThePath()
    {
        QFETCH(QString, path);
        QCOMPARE(ExecArguments(DesktopExecAutostartCommand(path)),
            QStringList({path, QStringLiteral("/AUTOSTART")}));
        // And through the entry file, whose own escapes come on top.
        AutostartWrite(QStringLiteral("Quorvane"), DesktopExecAutostartCommand(path), false, false);
        QCOMPARE(ExecArguments(StoredCommand()), QStringList({path, QStringLiteral("/AUTOSTART")}));
    }

    void placeOthersControlIsRefusedWithAMessage()
    {
        // As "make demo" runs the program: a copy in a temporary folder.
        QTemporaryDir demo(QDir::tempPath() + QStringLiteral("/quorvane-demo.XXXXXX"));
        const QString program = demo.filePath(QStringLiteral("quorvane"));
        // Copying the test binary makes the program really exist inside the temporary folder.
        QVERIFY(QFile::copy(ExeFilePath(), program));
        AutostartBox b(program);
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts);
        // Ticking triggers the refusal: the box is cleared again, one warning goes through the
        // box's own prompts, and no entry file is written.
        b.box.setChecked(true);

        QCOMPARE(b.box.checkState(), Qt::Unchecked);
        QCOMPARE(b.messages.messages.size(), 1);
        QVERIFY(b.messages.messages[0].first.startsWith(QStringLiteral(
            "Autostart ist nicht möglich: Quorvane läuft aus dem temporären Ordner")));
        QCOMPARE(b.messages.messages[0].second, Prompts::Icon::Warning);
        QVERIFY(!QFile::exists(EntryFile()));
        QVERIFY(QDir(UserConfigFolder() + QStringLiteral("/autostart"))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    void windowsCommandQuotesThePath()
    {
        // The Windows form only wraps the path in quotes and leaves its backslashes as they are.
        QCOMPARE(
            WindowsAutostartCommand(QStringLiteral("C:\\Program Files\\Quorvane\\Quorvane.exe")),
            QStringLiteral("\"C:\\Program Files\\Quorvane\\Quorvane.exe\" /AUTOSTART"));
    }

    void programFileIsTheRealFile()
    {
        // The commands above are built from ExeFilePath, so it must equal Qt's application path
        // and be executable.
        QCOMPARE(ExeFilePath(), QCoreApplication::applicationFilePath());
        QVERIFY(QFileInfo(ExeFilePath()).isExecutable());
    }
};

QUORVANE_TEST_MAIN_FROM_AUTOSTART_PLACE(TestAutostart, QApplication)
#include "test_autostart_option.moc"
