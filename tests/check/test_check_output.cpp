// The plugin line is one line whose status text holds no "|": what comes after a "|" is read
// as performance data, and a line break ends the status. Month labels and causes come from a
// page or a server and may hold either.
#include "check/check_output.h"
#include "check/check_report.h"
#include "check/check_thresholds.h"
#include "support/isolated_home.h"

class CheckOutputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statusTextStaysOneLine_data()
    {
        QTest::addColumn<bool>("evaluated");
        QTest::addColumn<QString>("text"); // month label or cause
        QTest::addColumn<QString>("line");

        const QString performance = QStringLiteral(" | traffic=12MB;90;100;0 limit=100MB\n");
        QTest::newRow("label with a bar")
            << true << QStringLiteral("dezember | 2026")
            << "QUORVANE OK - dezember / 2026: 12 MB of 100 MB (12.0 %)" + performance;
        QTest::newRow("label with CR, LF and CRLF")
            << true << QStringLiteral("dezember\r2026\nneu\r\nx")
            << "QUORVANE OK - dezember 2026 neu  x: 12 MB of 100 MB (12.0 %)" + performance;
        QTest::newRow("cause with all three")
            << false << QStringLiteral("Fehler|1\r\nZeile 2")
            << QStringLiteral("QUORVANE UNKNOWN - Fehler/1  Zeile 2\n");
    }
    void statusTextStaysOneLine()
    {
        QFETCH(bool, evaluated);
        QFETCH(QString, text);
        QFETCH(QString, line);
        const CheckThreshold warning = *ParseCheckThreshold(QStringLiteral("90"));
        const CheckThreshold critical = *ParseCheckThreshold(QStringLiteral("100"));
        const CheckReport report = evaluated
            ? EvaluatedReport(
                QStringLiteral("beispiel.de"), {{text, 12.0f}}, 12.0f, 100.0f, warning, critical)
            : FailedReport(QStringLiteral("beispiel.de"), text, 100.0f);
        const QString output = PluginOutput(report);
        QCOMPARE(output, line);
        QCOMPARE(output.count(QLatin1Char('\n')), 1);
        QVERIFY(!output.contains(QLatin1Char('\r')));
    }
};

QUORVANE_TEST_MAIN(CheckOutputTest, QCoreApplication)
#include "test_check_output.moc"
