// The month-end forecast against figures worked out by hand, in Berlin's time zone so that the
// daylight saving changes fall where the cases expect them.
#include "core/history/month_forecast.h"
#include "core/history/month_label.h"
#include "support/isolated_home.h"

#include <QtTest>

namespace {

// Returns one zone object, built on the first call and shared by every helper and case, so the
// inputs and the expected figures follow the same Berlin rules.
const QTimeZone& Berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// "2026-12-15 12:00" on Berlin's clock.
QDateTime Local(const QString& text)
{
    const QDateTime local = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm");
    // The text is read as a bare wall-clock time, then given Berlin's zone and turned into UTC, so
    // every time in the cases means Berlin's clock whatever zone the machine itself uses.
    return QDateTime(local.date(), local.time(), Berlin()).toUTC();
}

// Samples written "2026-12-15 12:00=140", optionally "…=140|november 2026" for another row.
HistorySamples Samples(const QStringList& written, const QString& label)
{
    HistorySamples samples;
    for (const QString& line : written) {
        // Each entry is split at '|' first and then at '=': the first part is the Berlin time and
        // the second the traffic. A sample without its own label takes the input's label, which is
        // kept untrimmed, as the case with blanks needs.
        const QStringList parts = line.split(QLatin1Char('|'));
        const QStringList timeValue = parts.at(0).split(QLatin1Char('='));
        HistorySample sample;
        sample.time = Local(timeValue.at(0));
        sample.domain = QStringLiteral("example.org");
        sample.monthLabel = parts.size() > 1 ? parts.at(1) : label;
        sample.traffic = timeValue.at(1).toDouble();
        sample.limit = 1000;
        samples.append(sample);
    }
    return samples;
}

// Puts the current figure, the label and the samples together, each sample under the same label
// unless it names its own. `now` and every sample time go through Local, so the daylight saving
// arithmetic in the cases counts real hours between Berlin wall times.
ForecastInput Input(const QString& now, double current, const QStringList& samples,
    const QString& label = QStringLiteral("dezember 2026"))
{
    ForecastInput input;
    input.current = current;
    input.monthLabel = label;
    input.samples = Samples(samples, label);
    input.now = Local(now);
    input.zone = Berlin();
    return input;
}

} // namespace

class TestMonthForecast : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test function of the class, because the expected
        // figures depend on Berlin's clock changes.
        if (!Berlin().isValid())
            QSKIP("the time zone database lacks Europe/Berlin (package tzdata)");
    }

    void forecast_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("current");
        QTest::addColumn<QStringList>("samples");
        QTest::addColumn<QString>("label");
        QTest::addColumn<ForecastBasis>("basis");
        QTest::addColumn<double>("total");

        const QString december = QStringLiteral("dezember 2026");
        // 15 of December's 31 days have passed at the 16th, 00:00: the total is current × 31/15.
        QTest::newRow("first day: nothing yet") << "2026-12-01 15:00" << 40.0 << QStringList()
                                                << december << ForecastBasis::None << 0.0;
        // From 01:00 to 13:00 is 12 h, enough for a line even on the first day. 30 MB in 12 h is
        // 2.5 per hour, and the month ends 30 days and 11 h later, less the one second that every
        // expected line total subtracts.
        QTest::newRow("first day: two samples 12 h apart")
            << "2026-12-01 13:00" << 40.0 << QStringList {"2026-12-01 01:00=10"} << december
            << ForecastBasis::Samples << 40.0 + 2.5 * (30 * 24 + 11 - 1 / 3600.0);
        // One day has passed at 2 December 00:00, so 20 × 31/1 = 620. From the second day on, a
        // current figure alone is enough, whereas the first-day row above expects None.
        QTest::newRow("second day: by the day") << "2026-12-02 00:00" << 20.0 << QStringList()
                                                << december << ForecastBasis::DayOfMonth << 620.0;
        QTest::newRow("one sample: by the day") << "2026-12-16 00:00" << 150.0 << QStringList()
                                                << december << ForecastBasis::DayOfMonth << 310.0;
        // Pairs less than 12 h apart fall back to the day rule. 20:00 to 00:00 is 4 h, and in the
        // next row 12:01 to 00:00 is 11:59, so both give 150 × 31/15 = 310.
        QTest::newRow("two samples close together: by the day")
            << "2026-12-16 00:00" << 150.0 << QStringList {"2026-12-15 20:00=140"} << december
            << ForecastBasis::DayOfMonth << 310.0;
        QTest::newRow("11:59 apart: by the day")
            << "2026-12-16 00:00" << 150.0 << QStringList {"2026-12-15 12:01=140"} << december
            << ForecastBasis::DayOfMonth << 310.0;
        // 10 MB in 12 h, 16 days less a second to go.
        QTest::newRow("two samples 12 h apart: the line")
            << "2026-12-16 00:00" << 150.0 << QStringList {"2026-12-15 12:00=140"} << december
            << ForecastBasis::Samples << 150.0 + 10.0 / 12 * (16 * 24 - 1 / 3600.0);
        // Least squares over (−24 h, 130), (−12 h, 143) and now (0, 150). The means are −12 h and
        // 141, the slope is (132 + 108)/288 = 10/12 per hour, and the line stands at 151 at now,
        // so the projection starts from 151, not from the current 150.
        QTest::newRow("points off the line: least squares")
            << "2026-12-16 00:00" << 150.0
            << QStringList {"2026-12-15 00:00=130", "2026-12-15 12:00=143"} << december
            << ForecastBasis::Samples << 151.0 + 10.0 / 12 * (16 * 24 - 1 / 3600.0);
        QTest::newRow("order of the samples does not matter")
            << "2026-12-16 00:00" << 150.0
            << QStringList {"2026-12-15 12:00=143", "2026-12-15 00:00=130"} << december
            << ForecastBasis::Samples << 151.0 + 10.0 / 12 * (16 * 24 - 1 / 3600.0);
        // The line ends below the jump of the last hours: the current value stands.
        QTest::newRow("never below the current value")
            << "2026-12-31 12:00" << 200.0
            << QStringList {"2026-12-30 00:00=100", "2026-12-30 12:00=100", "2026-12-31 00:00=100"}
            << december << ForecastBasis::Samples << 200.0;
        // Samples above the current figure mark a counter reset. 900 and 950 both lie above 50 and
        // none was taken after the drop, so the day rule applies to the new count: 50 × 31/15.
        QTest::newRow("host reset: by the day from the new count")
            << "2026-12-16 00:00" << 50.0
            << QStringList {"2026-12-10 00:00=900", "2026-12-12 00:00=950"} << december
            << ForecastBasis::DayOfMonth << 50.0 * 31 / 15;
        // Only the 20, taken after the drop from 900, pairs with now. That is 10 MB in 12 h,
        // projected from the current 30 and not from the older 900.
        QTest::newRow("host reset: the line from the new count")
            << "2026-12-16 00:00" << 30.0
            << QStringList {"2026-12-10 00:00=900", "2026-12-15 12:00=20"} << december
            << ForecastBasis::Samples << 30.0 + 10.0 / 12 * (16 * 24 - 1 / 3600.0);
        // Last month's samples, and one taken while the host still showed last month's row. Their
        // values lie below the current one, so that one let through would change the basis.
        QTest::newRow("month change between samples")
            << "2026-12-02 00:00" << 20.0
            << QStringList {"2026-11-30 12:00=5|november 2026", "2026-11-30 23:50=8|dezember 2026",
                   "2026-12-01 00:10=9|november 2026"}
            << december << ForecastBasis::DayOfMonth << 620.0;
        // Samples passes the text after '|' on as it is, so the capital and the blanks reach the
        // forecast and must still match the input's label.
        QTest::newRow("label compared without case and blanks")
            << "2026-12-16 00:00" << 150.0 << QStringList {"2026-12-15 12:00=140| Dezember 2026 "}
            << december << ForecastBasis::Samples << 150.0 + 10.0 / 12 * (16 * 24 - 1 / 3600.0);
        // The sample dated after now is dropped. No pair is left, so the day rule gives 310.
        QTest::newRow("a sample after now is not used")
            << "2026-12-16 00:00" << 150.0 << QStringList {"2026-12-20 00:00=400"} << december
            << ForecastBasis::DayOfMonth << 310.0;
        // At the 15th, 00:00, 14 days have passed: 100 × 28/14 = 200 for 2026 and 100 × 29/14 for
        // the leap year 2028. At the 16th, 15 days have passed: 100 × 30/15 for November and 100 ×
        // 31/15 for January.
        QTest::newRow("28 days") << "2026-02-15 00:00" << 100.0 << QStringList() << "februar 2026"
                                 << ForecastBasis::DayOfMonth << 200.0;
        QTest::newRow("29 days") << "2028-02-15 00:00" << 100.0 << QStringList() << "februar 2028"
                                 << ForecastBasis::DayOfMonth << 100.0 * 29 / 14;
        QTest::newRow("30 days") << "2026-11-16 00:00" << 100.0 << QStringList() << "november 2026"
                                 << ForecastBasis::DayOfMonth << 200.0;
        QTest::newRow("31 days") << "2027-01-16 00:00" << 100.0 << QStringList() << "januar 2027"
                                 << ForecastBasis::DayOfMonth << 100.0 * 31 / 15;
        // March 2026 in Berlin has 743 real hours, October 745; one MB per real hour so far.
        QTest::newRow("DST: spring") << "2026-03-30 12:00" << 707.0 << QStringList() << "märz 2026"
                                     << ForecastBasis::DayOfMonth << 743.0;
        // October's clocks go back on the 25th, so by 26 October 00:00 there are 25 × 24 + 1 = 601
        // real hours, one MB each, and 745 at the end. In the spring row, 707 is 29 × 24 + 12 − 1
        // real hours up to 30 March 12:00.
        QTest::newRow("DST: autumn") << "2026-10-26 00:00" << 601.0 << QStringList()
                                     << "oktober 2026" << ForecastBasis::DayOfMonth << 745.0;
        // 12:30 apart on the wall clock, but the clocks went forward: 11:30 real.
        QTest::newRow("DST: 12 h on the clock are 11 h real")
            << "2026-03-29 13:30" << 684.5 << QStringList {"2026-03-29 01:00=673"} << "märz 2026"
            << ForecastBasis::DayOfMonth << 743.0;
        // In the row above, 684.5 is the 28 × 24 + 13.5 − 1 real hours since 1 March. Here, 00:00
        // to 13:00 on 29 March is only 12 real hours, so 1 MB per hour. No clock change follows,
        // so the 2 days and 11 h left count in full, less a second.
        QTest::newRow("DST: the line counts real hours")
            << "2026-03-29 13:00" << 12.0 << QStringList {"2026-03-29 00:00=0"} << "märz 2026"
            << ForecastBasis::Samples << 12.0 + (2 * 24 + 11 - 1 / 3600.0);
    }

    void forecast()
    {
        QFETCH(QString, now);
        QFETCH(double, current);
        QFETCH(QStringList, samples);
        QFETCH(QString, label);
        QFETCH(ForecastBasis, basis);
        QFETCH(double, total);

        // Each row runs the forecast once. For None rows the total is not compared, only the
        // basis.
        const MonthForecast forecast = ForecastMonthEnd(Input(now, current, samples, label));
        QCOMPARE(forecast.basis, basis);
        if (basis == ForecastBasis::None)
            return;
        // The 1e-6 tolerance absorbs floating-point error in the fitted line, and the message
        // prints both totals to nine decimals so a failure shows the size of the gap.
        QVERIFY2(qAbs(forecast.total - total) < 1e-6,
            qPrintable(QStringLiteral("%1, expected %2")
                           .arg(forecast.total, 0, 'f', 9)
                           .arg(total, 0, 'f', 9)));
        // Every row with a basis must end at or above the current figure, the floor that the
        // clamped row tests directly.
        QVERIFY(forecast.total >= current);
    }

    // Pages lag at a month's start: a row that still names last month gives no forecast,
    // whatever the day; a label that names no month is taken for the calendar's month.
    void pageMonth_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("label");
        QTest::addColumn<ForecastBasis>("basis");
        QTest::addColumn<QDate>("pageMonth");

        const QDate november(2026, 11, 1);
        const QDate december(2026, 12, 1);
        // A label that lags names November or last year's December and expects OtherMonth with
        // that month as the page month. December and labels that name no month take the day's own
        // basis.
        const struct
        {
            const char* name;
            const char* label;
            bool november;
            bool named; // names a month at all
        } labels[] = {
            {"November", "november 2026", true, true},
            {"December", "dezember 2026", false, true},
            {"no month", "aktuell", false, false},
            {"English", "November 2026", true, true},
            {"English short", "Nov 2026", true, true},
            {"English December", "DECEMBER 2026", false, true},
            {"German short", "dez. 2026", false, true},
            {"numeric m/yyyy", "11/2026", true, true},
            {"numeric yyyy-mm", "2026-12", false, true},
            {"last year's December", "dezember 2025", true, true},
        };
        // On the 1st a same-month page gives None, and on later days DayOfMonth. The only sample
        // lies in November, before the month began, so it never forms a line.
        const struct
        {
            const char* day;
            const char* now;
            ForecastBasis sameMonth;
        } days[] = {
            {"1st", "2026-12-01 06:00", ForecastBasis::None},
            {"2nd", "2026-12-02 07:00", ForecastBasis::DayOfMonth},
            {"15th", "2026-12-15 12:00", ForecastBasis::DayOfMonth},
        };
        for (const auto& day : days) {
            for (const auto& label : labels) {
                const bool other = label.november;
                // The page month is December unless the label lags. A lagging label containing
                // 2025 means last year's December; any other means November.
                QDate page = december;
                if (other)
                    page = QString::fromLatin1(label.label).contains(QLatin1String("2025"))
                        ? QDate(2025, 12, 1)
                        : november;
                QTest::addRow("%s, %s", day.day, label.name)
                    << day.now << label.label << (other ? ForecastBasis::OtherMonth : day.sameMonth)
                    << page;
            }
        }
    }

    void pageMonth()
    {
        QFETCH(QString, now);
        QFETCH(QString, label);
        QFETCH(ForecastBasis, basis);
        QFETCH(QDate, pageMonth);

        // A sample of the page's month far enough back would make a line if it counted.
        const MonthForecast forecast = ForecastMonthEnd(
            Input(now, 1200.0, {QStringLiteral("2026-11-20 00:00=300|") + label}, label));
        QCOMPARE(forecast.basis, basis);
        // available() must hold exactly for Samples and DayOfMonth, and pageBehind() exactly for
        // OtherMonth.
        QCOMPARE(forecast.available(),
            basis == ForecastBasis::Samples || basis == ForecastBasis::DayOfMonth);
        QCOMPARE(forecast.pageBehind(), basis == ForecastBasis::OtherMonth);
        QCOMPARE(forecast.pageMonth, pageMonth);
        // Only an available forecast may yield a limit date. None and OtherMonth must give no date
        // for a limit of 100, even though the current 1200 is far above it.
        QVERIFY(!ForecastPassesLimitOn(forecast, 100).has_value() || forecast.available());
    }

    void monthOfLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("month"); // 0: names none
        QTest::addColumn<int>("year"); // 0: none given

        QTest::newRow("German full") << "dezember 2026" << 12 << 2026;
        QTest::newRow("German, case") << "  Dezember 2026 " << 12 << 2026;
        QTest::newRow("umlaut") << "märz 2026" << 3 << 2026;
        QTest::newRow("entity") << "m&auml;rz 2026" << 3 << 2026;
        QTest::newRow("numeric entity") << "M&#228;rz 2026" << 3 << 2026;
        QTest::newRow("hex entity, nbsp") << "m&#xE4;rz&nbsp;2026" << 3 << 2026;
        QTest::newRow("German short") << "Mrz. 2026" << 3 << 2026;
        QTest::newRow("German short, dot") << "okt. 2026" << 10 << 2026;
        QTest::newRow("English") << "May 2026" << 5 << 2026;
        QTest::newRow("English short") << "SEP 2026" << 9 << 2026;
        QTest::newRow("without year") << "juni" << 6 << 0;
        QTest::newRow("m/yyyy") << "12/2026" << 12 << 2026;
        QTest::newRow("mm.yyyy") << "03.2026" << 3 << 2026;
        QTest::newRow("yyyy-mm") << "2026-12" << 12 << 2026;
        QTest::newRow("escaped slash") << "12&#47;2026" << 12 << 2026;
        // A full date, month 13, and a longer word that merely begins with a month's short name
        // must all yield nothing.
        QTest::newRow("a full date names no month of its own") << "01.12.2026" << 0 << 0;
        QTest::newRow("month 13") << "13/2026" << 0 << 0;
        QTest::newRow("a word only") << "aktuell" << 0 << 0;
        QTest::newRow("a word holding a name") << "marathon 2026" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }

    void monthOfLabel()
    {
        QFETCH(QString, label);
        QFETCH(int, month);
        QFETCH(int, year);

        const std::optional<LabelMonth> named = MonthOfLabel(label);
        // has_value must match a nonzero month, and a label without a year compares as year 0.
        QCOMPARE(named.has_value(), month != 0);
        if (!named)
            return;
        QCOMPARE(named->month, month);
        QCOMPARE(named->year.value_or(0), year);
    }

    // Without a year, the month nearest to the clock: December seen on 2 January is last year's.
    void figuresMonthWithoutYear()
    {
        // On 2 January 2027 a yearless December resolves back to 2026. On 31 December a yearless
        // January goes forward to 2027. A label with no month takes the clock's month.
        QCOMPARE(FiguresMonth(QStringLiteral("dezember"), Local("2027-01-02 12:00"), Berlin()),
            QDate(2026, 12, 1));
        QCOMPARE(FiguresMonth(QStringLiteral("januar"), Local("2026-12-31 12:00"), Berlin()),
            QDate(2027, 1, 1));
        QCOMPARE(FiguresMonth(QStringLiteral("summe"), Local("2026-12-02 12:00"), Berlin()),
            QDate(2026, 12, 1));
        // A lagging row keeps its month even where the zone's day differs from UTC's.
        QCOMPARE(FiguresMonth(QStringLiteral("november"), Local("2026-12-01 00:30"), Berlin()),
            QDate(2026, 11, 1));
    }

    void passesLimit_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("current");
        QTest::addColumn<QStringList>("samples");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QDate>("day");

        // By the day: 150 at the 16th, 310 at the end; 215 is 65/160 of the way, 6.5 days.
        QTest::newRow("by the day")
            << "2026-12-16 00:00" << 150.0 << QStringList() << 215.0 << QDate(2026, 12, 22);
        // The line: 10 MB per 12 h from 150, so 215 after 78 h.
        QTest::newRow("the line") << "2026-12-16 00:00" << 150.0
                                  << QStringList {"2026-12-15 12:00=140"} << 215.0
                                  << QDate(2026, 12, 19);
        // 400 lies above the 310 that the day rule reaches by the month's end, so there is no
        // crossing date.
        QTest::newRow("forecast below the limit")
            << "2026-12-16 00:00" << 150.0 << QStringList() << 400.0 << QDate();
        // The current 150 already exceeds 100, so the answer is now's own day.
        QTest::newRow("already above: today")
            << "2026-12-16 00:00" << 150.0 << QStringList() << 100.0 << QDate(2026, 12, 16);
        QTest::newRow("no limit") << "2026-12-16 00:00" << 150.0 << QStringList() << 0.0 << QDate();
        // The first day has basis None, so even a limit below the current figure yields no date.
        QTest::newRow("no forecast on the first day")
            << "2026-12-01 12:00" << 150.0 << QStringList() << 100.0 << QDate();
        // The crossing at 23:30 UTC on the 21st is the 22nd in Berlin.
        QTest::newRow("the local day") << "2026-12-16 00:00" << 150.0 << QStringList()
                                       << 150.0 + 160.0 * (144.5 / 384.0) << QDate(2026, 12, 22);
    }

    void passesLimit()
    {
        QFETCH(QString, now);
        QFETCH(double, current);
        QFETCH(QStringList, samples);
        QFETCH(double, limit);
        QFETCH(QDate, day);

        // Input's default December label matches every now in these rows. A missing date compares
        // as the null QDate that the rows use for none.
        const MonthForecast forecast = ForecastMonthEnd(Input(now, current, samples));
        const std::optional<QDate> passes = ForecastPassesLimitOn(forecast, limit);
        QCOMPARE(passes.value_or(QDate()), day);
    }

    // The month's bounds on the local clock, whatever the machine's own zone.
    void monthSpan()
    {
        // 23:59 on 31 March is still March. The bounds are the Berlin midnights of 1 March and 1
        // April, and between them lie 31 × 24 − 1 = 743 real hours because of the spring change.
        const MonthSpan march = MonthAround(Local("2026-03-31 23:59"), Berlin());
        QCOMPARE(march.month, QDate(2026, 3, 1));
        QCOMPARE(march.start, Local("2026-03-01 00:00"));
        QCOMPARE(march.end, Local("2026-04-01 00:00"));
        QCOMPARE(march.start.secsTo(march.end), qint64(743 * 3600));
        // 23:30 UTC on the last day of the month is already the next month in Berlin.
        const MonthSpan january
            = MonthAround(QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC), Berlin());
        // In winter Berlin is one hour ahead of UTC, so 23:30 UTC is 00:30 on 1 January.
        QCOMPARE(january.month, QDate(2027, 1, 1));
    }
};

QUORVANE_TEST_MAIN(TestMonthForecast, QCoreApplication)
#include "test_month_forecast.moc"
