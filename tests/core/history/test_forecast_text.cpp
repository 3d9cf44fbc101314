// The forecast line and the limit note, in German number format.
#include "core/history/forecast_text.h"
#include "support/isolated_home.h"

#include <QtTest>

namespace {

// Builds a forecast with only the month, current traffic, basis and total set, while the other
// fields keep their defaults unless a test sets them.
MonthForecast Forecast(const QDate& month, double current, ForecastBasis basis, double total)
{
    MonthForecast forecast;
    forecast.span.month = month;
    forecast.current = current;
    forecast.basis = basis;
    forecast.total = total;
    return forecast;
}

} // namespace

class TestForecastText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("limit");
        QTest::addColumn<ForecastBasis>("basis");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("line");

        const QDate december(2026, 12, 1);
        // Traffic prints with one decimal and group points, and the limit with as many decimals as
        // it has. The percentage current/limit gets one decimal, so 1234.56 / 1300 ≈ 94.97 gives
        // 95,0. The total is rounded to whole MB, so 1419.6 gives 1.420.
        QTest::newRow("example") << december << 1234.56 << 1300.0 << ForecastBasis::Samples
                                 << 1419.6
                                 << "Dezember: 1.234,6 von 1.300 MB (95,0 %), Prognose 1.420 MB";
        // ForecastBasis::None drops the forecast part, and 12 / 1300 is about 0.92 %, shown as
        // 0,9.
        QTest::newRow("no forecast yet") << december << 12.0 << 1300.0 << ForecastBasis::None << 0.0
                                         << "Dezember: 12,0 von 1.300 MB (0,9 %)";
        QTest::newRow("limit with decimals")
            << QDate(2027, 3, 1) << 99.95 << 200.5 << ForecastBasis::DayOfMonth << 250.4
            << "März: 100,0 von 200,5 MB (49,9 %), Prognose 250 MB";
        QTest::newRow("limit with two decimals")
            << QDate(2027, 1, 1) << 10.0 << 20.25 << ForecastBasis::DayOfMonth << 20.0
            << "Januar: 10,0 von 20,25 MB (49,4 %), Prognose 20 MB";
        // A limit of 0 drops the limit and the percentage but keeps the forecast.
        QTest::newRow("no limit") << QDate(2027, 1, 1) << 5.0 << 0.0 << ForecastBasis::DayOfMonth
                                  << 155.0 << "Januar: 5,0 MB, Prognose 155 MB";
        QTest::newRow("above the limit")
            << december << 2600.0 << 1300.0 << ForecastBasis::Samples << 1234567.4
            << "Dezember: 2.600,0 von 1.300 MB (200,0 %), Prognose 1.234.567 MB";
    }

    void line()
    {
        QFETCH(QDate, month);
        QFETCH(double, current);
        QFETCH(double, limit);
        QFETCH(ForecastBasis, basis);
        QFETCH(double, total);
        QFETCH(QString, line);
        QCOMPARE(ForecastLine(Forecast(month, current, basis, total), limit), line);
    }

    void limitPassNote()
    {
        // The date is written as day and month with leading zeros and no year.
        QCOMPARE(LimitPassNote(QDate(2026, 12, 23)),
            QStringLiteral("Prognose überschreitet das Limit am 23.12."));
        QCOMPARE(LimitPassNote(QDate(2027, 1, 5)),
            QStringLiteral("Prognose überschreitet das Limit am 05.01."));
    }

    // Once the limit is passed, the note says since when, and the heading by how much.
    void limitExceeded()
    {
        QCOMPARE(LimitExceededNote(QDate(2026, 12, 12)),
            QStringLiteral("Limit seit dem 12.12. überschritten"));
        // 1352 / 1300 is exactly 1.04, shown as a whole percentage.
        QCOMPARE(LimitExceededHeading(1352, 1300), QStringLiteral("Limit überschritten (104 %)"));
        QVERIFY(!LimitWarningHeading().contains(QStringLiteral("Quorvane")));
        QVERIFY(!ForecastOverLimitHeading().contains(QStringLiteral("Quorvane")));
    }

    void pageBehindNote()
    {
        MonthForecast forecast = Forecast(QDate(2026, 12, 1), 1200, ForecastBasis::OtherMonth, 0);
        forecast.pageMonth = QDate(2026, 11, 1);
        // With the page's month behind the forecast month, the note names the forecast month with
        // its year.
        QCOMPARE(PageBehindNote(forecast),
            QStringLiteral(
                "Keine Prognose: Die Seite zeigt den laufenden Monat (Dezember 2026) noch nicht."));
        // The line names the figures' month and has no forecast.
        QCOMPARE(ForecastLine(forecast, 1300),
            QStringLiteral("November: 1.200,0 von 1.300 MB (92,3 %)"));
    }

    void trayState_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("text");
        // The tray text rounds the percentage to a whole number, so 1169.4 / 1300 ≈ 89.95 %
        // becomes 90.
        QTest::newRow("example") << 1234.56 << 1300.0 << "Quorvane: 1.234,6 von 1.300 MB (95 %)";
        QTest::newRow("rounds to whole percent")
            << 1169.4 << 1300.0 << "Quorvane: 1.169,4 von 1.300 MB (90 %)";
        QTest::newRow("no limit") << 5.0 << 0.0 << "Quorvane: 5,0 MB";
        QTest::newRow("above the limit")
            << 2600.0 << 1300.0 << "Quorvane: 2.600,0 von 1.300 MB (200 %)";
    }

    void trayState()
    {
        QFETCH(double, current);
        QFETCH(double, limit);
        QFETCH(QString, text);
        QCOMPARE(TrayStateText(current, limit), text);
    }
};

QUORVANE_TEST_MAIN(TestForecastText, QCoreApplication)
#include "test_forecast_text.moc"
