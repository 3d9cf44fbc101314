#include "core/ini_file.h"
#include "core/scramble.h"
#include "support/exec_arguments.h"
#include "support/isolated_home.h"
#include "ui/help_links.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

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
    void initTestCase()
    {
        // A blank in the prefix checks the quoting of the launcher's command.
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(QUORVANE_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(QUORVANE_BUILD_DIR),
                QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
            install.readAll().constData());
    }

    void programIsLinkedIntoBin()
    {
        const QFileInfo program(m_prefix.path() + QStringLiteral("/lib/quorvane/quorvane"));
        const QFileInfo link(m_prefix.path() + QStringLiteral("/bin/quorvane"));
        QVERIFY(program.isFile() && program.isExecutable());
        QVERIFY(link.isSymLink());
        QCOMPARE(link.canonicalFilePath(), program.canonicalFilePath());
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

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString domain = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const QString ini = appPath + QStringLiteral("Quorvane.INI");
        const QStringList fields {
            domain, QStringLiteral("1300"), QStringLiteral("kunde"), QStringLiteral("geheim")};
        for (int i = 0; i < fields.size(); ++i)
            WriteIniValue(
                QStringLiteral("common"), QString::number(i), ScrambleText(fields[i], true), ini);
        QProcess check;
        check.start(link.filePath(), {});
        QVERIFY(check.waitForFinished(60000));
        const QString line = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode(), 3);
        QVERIFY2(line.startsWith(QStringLiteral("QUORVANE UNKNOWN - Verbindung abgelehnt")),
            qPrintable(line));
        QFile::remove(ini);
    }

    void helpSitsBesideTheProgram()
    {
        const QString appPath = m_prefix.path() + QStringLiteral("/lib/quorvane/");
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
        QVERIFY(keys.value(QStringLiteral("Comment")).startsWith(QStringLiteral("Kontrolliert")));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("quorvane"));
        // The file's string escape first, then the Exec quoting.
        const QString exec = keys.value(QStringLiteral("Exec"))
                                 .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        QCOMPARE(
            ExecArguments(exec), QStringList {m_prefix.path() + QStringLiteral("/bin/quorvane")});

        const QString validator
            = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.setProcessChannelMode(QProcess::MergedChannels);
            validate.start(validator, {path});
            QVERIFY(validate.waitForFinished(30000));
            QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
        }
    }

    void iconsAreInTheTheme_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }
    void iconsAreInTheTheme()
    {
        QFETCH(int, size);
        const QImage icon(m_prefix.path()
            + QStringLiteral("/share/icons/hicolor/%1x%1/apps/quorvane.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
    }

private:
    QTemporaryDir m_prefix {QDir::tempPath() + QStringLiteral("/quorvane prefix-XXXXXX")};
};

QUORVANE_TEST_MAIN(TestInstall, QGuiApplication)
#include "test_install.moc"
