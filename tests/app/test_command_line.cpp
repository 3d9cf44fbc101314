#include "support/isolated_home.h"
#include "support/version_line.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

// --help, -h and --version answer on a terminal without any display; every other command
// line starts the window, which here, without a display, cannot come up.
class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("firstLine");
        const QString usage = QStringLiteral("Aufruf: quorvane [OPTION]");
        // The same text as quorvane-check's, with the about dialog's "V1.0c".
        const QString version = ExpectedVersionLine().chopped(1);
        QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << true << usage;
        QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << true << usage;
        QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << true << version;
        QTest::newRow("-V") << QStringList {QStringLiteral("-V")} << true << version;
        // Only a command line of exactly one switch is a question; the rest is a run.
        QTest::newRow("switch after /AUTOSTART") << QStringList {QStringLiteral("/AUTOSTART"),
            QStringLiteral("--help")} << false << QString();
        QTest::newRow("two switches")
            << QStringList {QStringLiteral("--help"), QStringLiteral("--version")} << false
            << QString();
        QTest::newRow("capitals") << QStringList {QStringLiteral("--HELP")} << false << QString();
    }
    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, answers);
        QFETCH(QString, firstLine);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        // The run without a display ends in Qt's own abort; that is expected here.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());

        if (answers) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(output.section(QLatin1Char('\n'), 0, 0), firstLine);
            QVERIFY(output.endsWith(QLatin1Char('\n')));
        } else {
            QVERIFY(!output.contains(QStringLiteral("Aufruf")));
            QVERIFY(program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0);
        }
    }

    void usageNamesEveryOption()
    {
        QProcess program;
        program.start(QStringLiteral(QUORVANE_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        for (const char* option : {"/AUTOSTART", "-h, --help", "-V, --version"})
            QVERIFY2(output.contains(QString::fromLatin1(option)), option);
    }
};

// The isolated home keeps a run that does start away from the real settings.
QUORVANE_TEST_MAIN(TestCommandLine, QCoreApplication)
#include "test_command_line.moc"
