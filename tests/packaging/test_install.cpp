/*
 * Installs the build tree once into a temporary prefix whose path holds a blank, then checks the
 * installed layout piece by piece: the program and its modules under lib with links from bin, the
 * check tool and its manual page, the shared help folder, the launcher and metainfo files, the
 * manual page and the scalable icon. initTestCase has to run first, because every other slot reads
 * from the prefix that m_prefix names and Install filled. Two of the files are also passed to
 * external validators found on PATH, and one slot makes a second install into a prefix without
 * special characters.
 */
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "support/exec_arguments.h"
#include "support/isolated_home.h"
#include "ui/desktop/help_links.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Collects the key/value pairs of the [Desktop Entry] group only: each group header switches
// collection on or off, so keys under any other group are ignored. The key is the text before the
// first '=' and the value is everything after it, untrimmed, so 'Exec = x' would be stored under
// 'Exec '. A later duplicate key replaces the earlier one. An unreadable file gives an empty map,
// which turns every later value() lookup into an empty string.
QMap<QString, QString> DesktopEntryKeys(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots, which all read the single install made here; if it fails,
    // Qt Test runs none of them.
    void initTestCase()
    {
        // A blank in the prefix checks the quoting of the launcher's command.
        QVERIFY(m_prefix.isValid());
        Install(m_prefix.path());
    }

    void programIsLinkedIntoBin()
    {
        const QFileInfo program(m_prefix.path() + QStringLiteral("/lib/quorvane/quorvane"));
        const QFileInfo link(m_prefix.path() + QStringLiteral("/bin/quorvane"));
        QVERIFY(program.isFile() && program.isExecutable());
        QVERIFY(link.isSymLink());
        // Comparing canonical paths follows the link, so a bin link that points at any other file
        // fails even when that file is executable.
        QCOMPARE(link.canonicalFilePath(), program.canonicalFilePath());
        // The window's checks run on the transfer module and its chart on the chart modules,
        // which it looks for beside itself.
        for (const char* module :
            {"quorvane_transfer.so", "quorvane_chart2d.so", "quorvane_chart3d.so"})
            QVERIFY2(QFileInfo(program.absolutePath() + QLatin1Char('/') + QLatin1String(module))
                         .isFile(),
                module);
    }

    // bin/quorvane-check is a link; through it the check finds the INI beside the program.
    void checkIsInstalledBesideTheProgram()
    {
        const QString appPath = m_prefix.path() + QStringLiteral("/lib/quorvane/");
        const QFileInfo link(m_prefix.path() + QStringLiteral("/bin/quorvane-check"));
        QVERIFY(link.isSymLink());
        QCOMPARE(link.canonicalFilePath(),
            QFileInfo(appPath + QStringLiteral("quorvane-check")).canonicalFilePath());
        QVERIFY(QFileInfo::exists(
            m_prefix.path() + QStringLiteral("/share/man/man1/quorvane-check.1")));

        // Listening picks a free local port, and closing it again leaves a port that refuses
        // connections, so the check runs into a refused connection without touching any network.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString domain = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const QString ini = appPath + QStringLiteral("Quorvane.INI");
        const QStringList fields {
            domain, QStringLiteral("1300"), QStringLiteral("kunde"), QStringLiteral("geheim")};
        // Each field is stored scrambled under its index, keys 0 to 3 of the common group, in the
        // INI beside the program.
        for (int i = 0; i < fields.size(); ++i)
            WriteIniValue(
                QStringLiteral("common"), QString::number(i), ScrambleText(fields[i], true), ini);
        QProcess check;
        check.start(link.filePath(), {});
        QVERIFY(check.waitForFinished(60000));
        const QString line = QString::fromUtf8(check.readAllStandardOutput());
        // Exit code 3 together with the refused-connection line is the outcome the test expects
        // from the check reaching the closed port.
        QCOMPARE(check.exitCode(), 3);
        QVERIFY2(line.startsWith(QStringLiteral("QUORVANE UNKNOWN - Verbindung abgelehnt")),
            qPrintable(line));
        // Removed so the INI does not stay in the shared install for the slots that follow.
        QFile::remove(ini);
    }

    void helpIsSharedAndFoundFromTheProgram()
    {
        // The files live under share/; the program's folder only links to them.
        const QString shared = m_prefix.path() + QStringLiteral("/share/quorvane/hilfe");
        QVERIFY(QFileInfo(shared + QStringLiteral("/index.html")).isFile());
        const QFileInfo link(m_prefix.path() + QStringLiteral("/lib/quorvane/hilfe"));
        QVERIFY(link.isSymLink());
        QCOMPARE(link.canonicalFilePath(), QFileInfo(shared).canonicalFilePath());

        const QString appPath = m_prefix.path() + QStringLiteral("/lib/quorvane/");
        // FindHelpFile has to return the path through the lib link, not the resolved share path,
        // so the program's own folder is enough to find the help.
        QCOMPARE(FindHelpFile(appPath), appPath + QStringLiteral("hilfe/index.html"));
        QFile help(appPath + QStringLiteral("hilfe/index.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(help.readAll());
        QVERIFY(text.contains(QStringLiteral("<html lang=\"de\">")));
        QVERIFY(text.contains(QStringLiteral("Benutze LAN")));
    }

    void launcherStartsTheInstalledProgram()
    {
        const QString path
            = m_prefix.path() + QStringLiteral("/share/applications/quorvane.desktop");
        const QMap<QString, QString> keys = DesktopEntryKeys(path);
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Quorvane"));
        // English for every desktop, German where the desktop speaks it.
        QVERIFY(keys.value(QStringLiteral("Comment")).startsWith(QStringLiteral("Watches")));
        QVERIFY(
            keys.value(QStringLiteral("Comment[de]")).startsWith(QStringLiteral("Kontrolliert")));
        QVERIFY(keys.contains(QStringLiteral("GenericName[de]")));
        QVERIFY(keys.value(QStringLiteral("Keywords[de]")).contains(QStringLiteral("Traffic;")));
        // The window's class, so that the desktop ties the window to its launcher.
        QCOMPARE(keys.value(QStringLiteral("StartupWMClass")), QStringLiteral("Quorvane"));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("quorvane"));
        // The file's string escape first, then the Exec quoting.
        const QString exec = keys.value(QStringLiteral("Exec"))
                                 .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        // Exactly one argument may come out, the bin path including its blank, so the whole path
        // must be quoted as one word and Exec may carry no extra switch or field code.
        QCOMPARE(
            ExecArguments(exec), QStringList {m_prefix.path() + QStringLiteral("/bin/quorvane")});

        // The validator has to accept the launcher file as installed, not just the keys checked
        // above.
        Validate(QStringLiteral("desktop-file-validate"), {path});
    }

    // Without a character that needs quoting the path stands bare, as in the Debian package:
    // GLib takes Exec's first word as the program's path without unquoting it.
    void launcherQuotesOnlyWhereNeeded()
    {
        QTemporaryDir plain(QDir::tempPath() + QStringLiteral("/quorvane_prefix-XXXXXX"));
        QVERIFY(plain.isValid());
        const QString program = plain.path() + QStringLiteral("/bin/quorvane");
        // The class covers whitespace, quotes, backslash and the shell's special characters; a
        // temporary path holding any of them would rightly be quoted, so the bare-path comparison
        // below could not hold.
        if (program.contains(QRegularExpression(QStringLiteral("[\\s\"'\\\\<>~|&;$*?#()`%]"))))
            QSKIP("the temporary folder's path itself needs quoting");
        // A second full install; its QTemporaryDir deletes it again when the slot returns.
        Install(plain.path());
        const QMap<QString, QString> keys = DesktopEntryKeys(
            plain.path() + QStringLiteral("/share/applications/quorvane.desktop"));
        // For a prefix such as /tmp/quorvane_prefix-Ab12Cd the value must be exactly
        // /tmp/quorvane_prefix-Ab12Cd/bin/quorvane, with no quotes around it.
        QCOMPARE(keys.value(QStringLiteral("Exec")), program);
    }

    void metainfoIsValidAndPointsAtTheLauncher()
    {
        const QString path
            = m_prefix.path() + QStringLiteral("/share/metainfo/org.example.quorvane.metainfo.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(
            QStringLiteral("<launchable type=\"desktop-id\">quorvane.desktop</launchable>")));
        // A paragraph marked xml:lang de shows that the description carries a German translation.
        QVERIFY(text.contains(QStringLiteral("<p xml:lang=\"de\">")));
        // --no-net keeps the validator from checking links online, so the result does not depend
        // on network access.
        Validate(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
    }

    void manualPageComesFromTheUsageText()
    {
        QFile page(m_prefix.path() + QStringLiteral("/share/man/man1/quorvane.1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        // The header names the page in capitals in section 1; the switch and a line of the usage
        // text must both appear in the body.
        QVERIFY(text.contains(QStringLiteral(".TH QUORVANE \"1\"")));
        QVERIFY(text.contains(QStringLiteral("/AUTOSTART")));
        QVERIFY(text.contains(QStringLiteral("Versionsnummer anzeigen")));
    }

    void iconIsScalableInTheTheme_data()
    {
        // Three rows, each named by its size, so a failure report shows which size broke.
        QTest::addColumn<int>("size");
        for (int size : {16, 48, 256})
            QTest::addRow("%d", size) << size;
    }
    void iconIsScalableInTheTheme()
    {
        // One drawing, read at any size without a blur from a smaller picture.
        QFETCH(int, size);
        QImageReader reader(
            m_prefix.path() + QStringLiteral("/share/icons/hicolor/scalable/apps/quorvane.svg"));
        // The scaled size is set before read(), so the SVG is rendered directly at that size
        // instead of a fixed bitmap being resized.
        reader.setScaledSize(QSize(size, size));
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.size(), QSize(size, size));
        // The middle holds the drawing, the corners stay clear.
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 200);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

private:
    static void Install(const QString& prefix)
    {
        QProcess install;
        // Merged channels put cmake's error output into the text shown as the failure message.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // QUORVANE_CMAKE_COMMAND and QUORVANE_BUILD_DIR are compile-time strings, used here as the
        // cmake program and the build tree it installs from.
        install.start(QStringLiteral(QUORVANE_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(QUORVANE_BUILD_DIR),
                QStringLiteral("--prefix"), prefix});
        // Two minutes are allowed for the whole install; a timeout fails the verification.
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
            install.readAll().constData());
    }

    // The validators are part of the test set-up; a missing one is a failure, not a skip.
    static void Validate(const QString& program, const QStringList& arguments)
    {
        const QString validator = QStandardPaths::findExecutable(program);
        QVERIFY2(!validator.isEmpty(), qPrintable(program + QStringLiteral(" is not installed")));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, arguments);
        QVERIFY(validate.waitForFinished(60000));
        // Both a normal exit and exit code 0 are required; when either is missing, the merged
        // output shows the validator's complaints.
        QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0,
            validate.readAll().constData());
    }

    // Created together with the test object, so its random path exists before initTestCase;
    // QTemporaryDir deletes the whole prefix when the object is destroyed.
    QTemporaryDir m_prefix {QDir::tempPath() + QStringLiteral("/quorvane prefix-XXXXXX")};
};

QUORVANE_TEST_MAIN(TestInstall, QGuiApplication)
#include "test_install.moc"
