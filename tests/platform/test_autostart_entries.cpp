#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/autostart_entries.h"
#include "support/exec_arguments.h"
#include "support/isolated_home.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every helper and assertion below locates entries through this one folder under UserConfigFolder.
QString AutostartFolder()
{
    return UserConfigFolder() + QStringLiteral("/autostart");
}

AutostartEntries Entries()
{
    return AutostartEntries(AutostartFolder());
}

// Creates any missing parent folders, then truncates and writes the file; a file that cannot be
// opened fails the current test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An executable file standing in for the program.
QString MakeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\n")
{
    // Returns an empty string when the file cannot be created, so callers check isEmpty; the
    // default script is only a shebang line, so the program starts and exits at once.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(script);
    file.close();
    // Adds only the owner's execute bit to the permissions the file received when it was created.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QStringList EntryFiles()
{
    // Hidden files are listed too, and QDir::Name without IgnoreCase sorts case-sensitively, so
    // Quorvane.desktop comes before fremd.desktop and that before quorvane.desktop, the order the
    // comparisons below expect.
    return QDir(AutostartFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// GLib's own reading of an entry, as GNOME and most desktops start it: launches the entry
// with Gio and returns what the started program received. Empty when GLib refused the entry.
QStringList LaunchedByGlib(const QString& entryFile, const QString& argumentsFile)
{
    // The script exits with 3 when Gio cannot load the entry or the launch fails, and any nonzero
    // code makes this helper return an empty list.
    const QString script
        = QStringLiteral("import sys, gi\n"
                         "gi.require_version('Gio', '2.0')\n"
                         "from gi.repository import Gio\n"
                         "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])\n"
                         "sys.exit(0 if info is not None and info.launch([], None) else 3)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, entryFile});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    // launch() does not wait for the started program, so this polls up to 300 times 20 ms, about
    // six seconds, until the script has written something.
    for (int i = 0; i < 300 && !QFileInfo(argumentsFile).size(); ++i)
        QTest::qWait(20);
    QTest::qWait(50); // the script writes its few arguments at once
    QString text = QString::fromUtf8(FileBytes(argumentsFile));
    // The script ends each argument with a NUL, so 'p NUL /AUTOSTART NUL' loses its last NUL here
    // and splits into p and /AUTOSTART; without the chop a trailing empty string would follow.
    if (text.endsWith(QChar()))
        text.chop(1);
    return text.split(QChar()); // NUL-separated: a path may hold a line break
}

// The command line GLib reads from an entry's Exec (key file unescaping, then its shell
// quoting rules), with the field-code rule applied: "%%" is a literal "%", and any other "%"
// would be replaced at launch, so it fails the reading. Empty when GLib refused the entry.
QStringList ExecReadByGlib(const QString& entryFile)
{
    const QString script = QStringLiteral(
        "import sys, gi\n"
        "gi.require_version('GLib', '2.0')\n"
        "from gi.repository import GLib\n"
        "keys = GLib.KeyFile()\n"
        "keys.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
        "ok, argv = GLib.shell_parse_argv(keys.get_string('Desktop Entry', 'Exec'))\n"
        "if not ok or any('%' in a.replace('%%', '') for a in argv): sys.exit(3)\n"
        "sys.stdout.write('\\0'.join(a.replace('%%', '%') for a in argv))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, entryFile});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    // Arguments come back joined by NUL, which no argument can hold; an Exec of '"/a b/100%%"
    // /AUTOSTART' passes the '%' check and comes out as '/a b/100%' and '/AUTOSTART'.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QChar());
}

bool GlibAvailable()
{
    // QProcess::execute returns the exit code, or a negative value when python3 cannot be started,
    // so only a successful import of Gio gives true.
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                   QStringLiteral("import gi; gi.require_version('Gio', '2.0'); "
                                  "from gi.repository import Gio")})
        == 0;
}

} // namespace

class TestAutostartEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so every case starts without an autostart
    // folder and entries of one row cannot affect the next.
    void init() { QDir(AutostartFolder()).removeRecursively(); }

    void userLogonListIsTheAutostartFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("plain") << QStringLiteral("\"/opt/quorvane/quorvane\" /AUTOSTART");
        // Mixes backslashes, an escaped dollar, an escaped quote and a doubled percent, so reading
        // back must undo exactly the escapes that writing added.
        QTest::newRow("escapes of both levels")
            << QStringLiteral("\"/home/a b/\\$x\\\\y\\\"z 100%%\" /AUTOSTART");
        // Holds a tab, a line feed, a carriage return and a literal backslash followed by n; each
        // must be escaped to keep the value on one line and still come back unchanged.
        QTest::newRow("leading blank, tab and line break") << QStringLiteral(" a\tb\nc\r\\n");
    }
    void userLogonListIsTheAutostartFolder()
    {
        QFETCH(QString, command);
        const QString entry = AutostartFolder() + QStringLiteral("/Quorvane.desktop");
        // With both flags false, the tests below expect the entry under the given name plus
        // .desktop in the autostart folder.
        AutostartWrite(QStringLiteral("Quorvane"), command, false, false);

        QVERIFY(QFileInfo(entry).isFile());
        const QString text = QString::fromUtf8(FileBytes(entry));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Quorvane\n")));
        // Every value stays on its line: the command cannot add keys of its own.
        QCOMPARE(text.count(QStringLiteral("\nExec=")), 1);
        // Each key line carries one '=' plus any inside the command and the group header carries
        // none, so nonempty lines equal that count plus one: a file of header, Type, Name and Exec
        // with a command free of '=' has 4 lines and 3 signs. A value broken across lines adds a
        // line without '='.
        QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(),
            text.count(QLatin1Char('=')) - command.count(QLatin1Char('=')) + 1);

        QVERIFY(AutostartExists(QStringLiteral("Quorvane"), false, false));
        // Reading back undoes every escape and returns the command unchanged, character for
        // character.
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Quorvane")), command);

        AutostartDelete(QStringLiteral("Quorvane"), false, false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!AutostartExists(QStringLiteral("Quorvane"), false, false));
    }

    void entriesWrittenByOthersAreRead()
    {
        // A hand-written file with a comment line, an Exec inside an action group before the main
        // group, blanks around '=' and a key-file escape for a blank.
        WriteFile(AutostartFolder() + QStringLiteral("/Fremd.desktop"),
            "# von Hand\n[Desktop Action x]\nExec=falsch\n[Desktop Entry]\nName=Fremd\n"
            "Exec = /usr/bin/fremd --leise\\sjetzt\n");
        QVERIFY(AutostartExists(QStringLiteral("Fremd"), false, false));
        // The escape reads as a plain blank, and the Exec under [Desktop Action x] is not taken.
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Fremd")),
            QStringLiteral("/usr/bin/fremd --leise jetzt"));

        // A main group without any Exec still counts as an entry, and its command reads as empty.
        WriteFile(AutostartFolder() + QStringLiteral("/Leer.desktop"), "[Desktop Entry]\n");
        QVERIFY(AutostartExists(QStringLiteral("Leer"), false, false));
        QCOMPARE(Entries().ReadCommand(QStringLiteral("Leer")), QString());
    }

    void otherListsAreNotAvailable()
    {
        // Calls with either flag set must write nothing, create no folder and report no entry;
        // StartupShortcutPath stays empty as well.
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
        // None of these names may produce a file: the write is expected to be refused, and no
        // entry may be reported afterwards.
        AutostartWrite(name, QStringLiteral("x"), false, false);
        QVERIFY(!AutostartExists(name, false, false));
        // The parent row would otherwise land here, beside the autostart folder.
        QVERIFY(!QFile::exists(UserConfigFolder() + QStringLiteral("/Ausbruch.desktop")));
        QVERIFY(
            QDir(AutostartFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void entriesOfThisProgramCount_data()
    {
        QTest::addColumn<QByteArray>("entry"); // %1 is replaced by the program's path
        QTest::addColumn<bool>("counts");
        QTest::newRow("desktop made it from the launcher")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Quorvane\nExec=\"%1\"\n")
            << true;
        QTest::newRow("unquoted with an argument")
            << QByteArray("[Desktop Entry]\nExec=%1 /AUTOSTART\n") << true;
        QTest::newRow("through a link") << QByteArray("[Desktop Entry]\nExec=%1-link\n") << true;
        // Resolved through PATH, which this test extends with the temporary folder holding this
        // link.
        QTest::newRow("bare name found in PATH")
            << QByteArray("[Desktop Entry]\nExec=quorvane-im-pfad\n") << true;
        QTest::newRow("switched off: Hidden")
            << QByteArray("[Desktop Entry]\nExec=%1\nHidden=true\n") << false;
        QTest::newRow("switched off: GNOME")
            << QByteArray("[Desktop Entry]\nExec=%1\nX-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("another program")
            << QByteArray("[Desktop Entry]\nExec=/bin/true %1\n") << false;
        // Only the main group's Exec decides, so an action group naming the program does not make
        // the entry the program's.
        QTest::newRow("command only in another group")
            << QByteArray("[Desktop Action x]\nExec=%1\n[Desktop Entry]\nExec=/bin/true\n")
            << false;
    }
    void entriesOfThisProgramCount()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, counts);
        QTemporaryDir dir;
        const QString program = MakeProgram(dir.filePath(QStringLiteral("lib/quorvane")));
        QVERIFY(QFile::link(program, program + QStringLiteral("-link")));
        QVERIFY(QFile::link(program, dir.filePath(QStringLiteral("quorvane-im-pfad"))));
        const QByteArray path = qgetenv("PATH");
        // Prepends the temporary folder so the bare name in one row resolves to that link; the old
        // value is put back at the end.
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
        // A lower-case file name, so the replacement written as Quorvane.desktop is a separate
        // file and the listing shows whether this one was removed.
        WriteFile(AutostartFolder() + QStringLiteral("/quorvane.desktop"),
            entry.replace("%1", program.toUtf8()));
        // An unrelated entry that every step must leave in place.
        WriteFile(AutostartFolder() + QStringLiteral("/fremd.desktop"),
            "[Desktop Entry]\nExec=/usr/bin/fremd\n");
        const AutostartEntries entries = Entries();

        QCOMPARE(entries.ProgramEntryEnabled(QStringLiteral("Quorvane"), program), counts);

        // Ticking the box leaves exactly one entry of the program, switched on, with the switch.
        const QString command = QStringLiteral("\"%1\" /AUTOSTART").arg(program);
        QVERIFY(entries.WriteProgramEntry(QStringLiteral("Quorvane"), command, program));
        // Entries that start the program are replaced even when switched off, so the old file is
        // gone in the counting rows and in the Hidden and GNOME rows. Only the other-program and
        // other-group rows keep it. The Hidden row, for example, does not count, yet it contains
        // 'Hidden', so two files are expected.
        const bool counted = counts || entry.contains("Hidden") || entry.contains("false");
        QCOMPARE(EntryFiles(),
            counted ? QStringList({"Quorvane.desktop", "fremd.desktop"})
                    : QStringList({"Quorvane.desktop", "fremd.desktop", "quorvane.desktop"}));
        QVERIFY(entries.ProgramEntryEnabled(QStringLiteral("Quorvane"), program));
        QCOMPARE(entries.ReadCommand(QStringLiteral("Quorvane")), command);

        // Clearing it removes every entry that starts the program, and only those.
        entries.DeleteProgramEntries(QStringLiteral("Quorvane"), program);
        QVERIFY(!entries.ProgramEntryEnabled(QStringLiteral("Quorvane"), program));
        QVERIFY(EntryFiles().contains(QStringLiteral("fremd.desktop")));
        qputenv("PATH", path);
    }

    void writtenEntriesValidateAndGlibStartsThemAsWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("programme");
        QTest::newRow("blanks") << QStringLiteral("Meine Programme");
        // Quotes, backslash, dollar, backtick and other shell characters in the path, each needing
        // Exec escaping and then key-file escaping.
        QTest::newRow("shell characters") << QStringLiteral("a$HOME`id`;b&c|d'e\"f\\g*h~i#j");
        QTest::newRow("leading blank and umlauts") << QStringLiteral(" Prüfungen");
        QTest::newRow("dollar alone") << QStringLiteral("preis$5");
        // Percent signs must be doubled in Exec so that no field code is expanded at launch.
        QTest::newRow("percent and field codes") << QStringLiteral("100% %f %u %%");
        // A line feed inside the path must be escaped to keep the Exec value on one line.
        QTest::newRow("line break") << QStringLiteral("zwei\nzeilen");
    }
    void writtenEntriesValidateAndGlibStartsThemAsWritten()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString argumentsFile = dir.filePath(QStringLiteral("argumente.txt"));
        // The script writes $0 and each argument, each followed by a NUL, into the arguments file
        // that LaunchedByGlib reads.
        const QString program
            = MakeProgram(dir.path() + QLatin1Char('/') + folder + QStringLiteral("/quorvane"),
                "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > '" + argumentsFile.toUtf8() + "'\n");
        QVERIFY(!program.isEmpty());
        // The command exactly as the program writes it at logon.
        const QString command = DesktopExecAutostartCommand(program);
        // The entry has to be accepted for every folder name among the rows.
        QVERIFY(Entries().WriteProgramEntry(QStringLiteral("Quorvane"), command, program));
        const QString entry = AutostartFolder() + QStringLiteral("/Quorvane.desktop");
        const QString text = QString::fromUtf8(FileBytes(entry));
        QVERIFY(text.contains(QStringLiteral("\nIcon=quorvane\n")));
        QVERIFY(text.contains(QStringLiteral("\nComment=")));
        QVERIFY(text.contains(QStringLiteral("\nX-GNOME-Autostart-enabled=true\n")));

        // The escaping rule itself: GLib, and so the launch below, takes a bare "$" inside
        // quotes as well, other desktops do not.
        const QStringList expected({program, QStringLiteral("/AUTOSTART")});
        // value_or turns an absent command into an empty string, so a missing entry fails the
        // comparison instead of throwing.
        QCOMPARE(ExecArguments(Entries().ReadCommand(QStringLiteral("Quorvane")).value_or("")),
            expected);

        // The validator is part of the set-up: without it the entry is not checked at all.
        const QString validator
            = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(),
            "desktop-file-validate is missing: scripts/install-deps.sh installs it "
            "(desktop-file-utils)");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(30000));
        const QString complaints = QString::fromUtf8(validate.readAll());
        // Any output fails the check, warnings and hints included, not only a nonzero exit code.
        QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), qPrintable(complaints));

        // The GLib comparisons need python3 with Gio; without it the row is skipped, but only
        // after the validator has run.
        if (!GlibAvailable())
            QSKIP("python3-gi is not installed (scripts/install-deps.sh)");
        // GLib's own parse of Exec has to give the same two arguments as ExecArguments did.
        QCOMPARE(ExecReadByGlib(entry), expected);
        // GLib looks for the program under its still-escaped name ("%%") before it expands
        // field codes, so it cannot start a path with "%" at all; KDE and others can.
        if (!program.contains(QLatin1Char('%')))
            QCOMPARE(LaunchedByGlib(entry, argumentsFile), expected);
    }

    void fallsBackToDotConfigWithoutXdgConfigHome()
    {
        // Saved so that the variable can be restored before the verification, which leaves the
        // slot when it fails.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // The XDG base directory rules call a relative XDG_CONFIG_HOME invalid, so the entry is
        // expected under .config in the home folder.
        qputenv("XDG_CONFIG_HOME", "relativ/ist/ungueltig");
        AutostartWrite(QStringLiteral("Quorvane"), QStringLiteral("x"), false, false);
        const QString entry
            = QDir::homePath() + QStringLiteral("/.config/autostart/Quorvane.desktop");
        // Existence is recorded first, so the file is removed and the variable restored whatever
        // the result.
        const bool written = QFile::exists(entry);
        QFile::remove(entry);
        qputenv("XDG_CONFIG_HOME", saved);
        QVERIFY(written);
    }
};

QUORVANE_TEST_MAIN(TestAutostartEntries, QCoreApplication)
#include "test_autostart_entries.moc"
