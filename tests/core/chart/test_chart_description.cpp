/*
 * Checks that ChartDescription lists each month as its trimmed label, value and "MB", oldest first
 * and separated by semicolons, then ends with the limit, with numbers formatted the German way.
 */
#include "core/chart/chart_description.h"
#include "support/isolated_home.h"

// The chart's spoken description: German numbers whatever the user's locale.
class TestChartDescription : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With an English default locale, German separators in the output cannot come from the
    // default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void describes_data()
    {
        QTest::addColumn<TrafficRows>("rows");
        QTest::addColumn<float>("limit");
        QTest::addColumn<QString>("description");
        QTest::newRow("months oldest first, limit last")
            << TrafficRows {{" mai 2004 ", 987.0f}, {"juni 2004", 1234.56f}} << 10000.0f
            << QStringLiteral("mai 2004: 987 MB; juni 2004: 1.234,6 MB; Limit: 10.000 MB");
        QTest::newRow("no months") << TrafficRows {} << 0.0f << QStringLiteral("Limit: 0 MB");
        // Values show at most one decimal, so 0.04 prints as 0 and whole numbers print without a
        // decimal.
        QTest::newRow("small and large")
            << TrafficRows {{"januar", 0.04f}, {"februar", 2500000.5f}} << 0.5f
            << QStringLiteral("januar: 0 MB; februar: 2.500.000,5 MB; Limit: 0,5 MB");
    }
    void describes()
    {
        QFETCH(TrafficRows, rows);
        QFETCH(float, limit);
        QFETCH(QString, description);
        QCOMPARE(ChartDescription(rows, limit), description);
    }
};

QUORVANE_TEST_MAIN(TestChartDescription, QCoreApplication)
#include "test_chart_description.moc"
