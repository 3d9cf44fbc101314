#include "support/isolated_home.h"
#include "ui/chart/chart_colours.h"
#include "ui/chart/painted_step_chart.h"
#include "ui/chart/traffic_chart.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

namespace {

QImage Shot(PaintedStepChart& chart)
{
    // The application's palette reaches the widgets through posted events.
    QCoreApplication::processEvents();
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsTraffic(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == kChartTrafficColour;
}

bool IsLimit(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == kChartLimitColour;
}

// The row of a value, counted from the plot's bottom row: value 0 there, the scale's top on
// the plot's top row.
int RowOf(const QRect& plot, double value, double top)
{
    return plot.bottom() - qRound((plot.height() - 1) * value / top);
}

ChartData Months(int count, float limit)
{
    TrafficRows rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("Monat %1 mit einem sehr langen Namen, der nie ganz auf die "
                                    "Achse passt und gekürzt wird")
                         .arg(i),
            float(i)});
    return ChartDataFromRows(rows, limit);
}

} // namespace

// The hand-drawn chart of builds without Qt Charts, looked at pixel by pixel.
class TestPaintedStepChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsAndLimitWhereTheValuesSay()
    {
        PaintedStepChart chart;
        chart.resize(400, 300);
        // Top is the largest value plus a tenth, 330, so the axis runs to 400 in steps of 100.
        chart.SetData(ChartDataFromRows({{"jan", 100}, {"feb", 300}, {"mär", 200}}, 250));
        QCOMPARE(chart.Scale().top, 400.0);
        const QImage shot = Shot(chart);
        const QRect plot = chart.PlotArea();
        QVERIFY(plot.width() > 200 && plot.height() > 100);

        // Each month's step is as high as its traffic, across its third of the plot.
        const double values[] = {100, 300, 200};
        for (int month = 0; month < 3; ++month) {
            const int x = plot.left() + (plot.width() - 1) * (2 * month + 1) / 6;
            const int y = RowOf(plot, values[month], 400);
            QVERIFY2(IsTraffic(shot, x, y + 1), qPrintable(QString::number(month)));
            QVERIFY2(!IsTraffic(shot, x, y - 2), qPrintable(QString::number(month)));
            QVERIFY(IsTraffic(shot, x, plot.bottom() - 2));
        }
        // At 150 MB the steps of February and March are filled, January's is not: the edges
        // are at a third of the plot and at its right end.
        const int row = RowOf(plot, 150, 400);
        int first = -1;
        int last = -1;
        for (int x = 0; x < shot.width(); ++x) {
            if (IsTraffic(shot, x, row)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        const int third = plot.left() + (plot.width() - 1) / 3;
        QVERIFY2(
            qAbs(first - third) <= 1, qPrintable(QStringLiteral("%1 %2").arg(first).arg(third)));
        QVERIFY2(qAbs(last - plot.right()) <= 1, qPrintable(QString::number(last)));

        // The limit is a red line two pixels thick across all months, over the steps too.
        const int limit = RowOf(plot, 250, 400);
        for (const int x : {plot.left() + 2, plot.center().x(), plot.right() - 2}) {
            QVERIFY(IsLimit(shot, x, limit));
            QVERIFY(IsLimit(shot, x, limit - 1));
            QVERIFY(!IsLimit(shot, x, limit - 3));
            QVERIFY(!IsLimit(shot, x, limit + 2));
        }
    }

    void followsThePalette()
    {
        const QPalette light = QApplication::style()->standardPalette();
        PaintedStepChart chart;
        chart.resize(300, 250);
        chart.SetData(ChartDataFromRows({{"mai 2004", 987}, {"juni 2004", 1234.56f}}, 2000));
        for (const bool dark : {true, false, true}) {
            QPalette palette = light;
            if (dark) {
                palette = QPalette(QColor(0x35, 0x35, 0x35));
                palette.setColor(QPalette::WindowText, Qt::white);
            }
            QApplication::setPalette(palette);
            const QImage shot = Shot(chart);
            const int background = QColor(shot.pixel(2, 2)).lightness();
            QVERIFY2(
                dark ? background < 80 : background > 200, qPrintable(QString::number(background)));
            // The title stands out from that background.
            int strongest = 0;
            for (int x = 0; x < shot.width(); ++x) {
                for (int y = 6; y < 22; ++y)
                    strongest
                        = qMax(strongest, qAbs(QColor(shot.pixel(x, y)).lightness() - background));
            }
            QVERIFY2(strongest > 120, qPrintable(QString::number(strongest)));
        }
        QApplication::setPalette(light);
    }

    // The forecast as the Qt Charts chart shows it: the axis above it; numbers the German way.
    void forecastRaisesTheAxisAndNumbersAreGerman()
    {
        QApplication::setPalette(QApplication::style()->standardPalette());
        PaintedStepChart chart;
        chart.resize(400, 300);
        chart.SetData(ChartDataFromRows({{"jan", 100}, {"feb", 300}}, 250));
        chart.SetForecast(5000, QStringLiteral("Juni: 300 von 250 MB, Prognose 5.000 MB"));
        QCOMPARE(chart.Scale().top, 6000.0);
        QCOMPARE(chart.ValueLabel(6000), QStringLiteral("6.000"));
        chart.SetForecast(std::nullopt, QString());
        QCOMPARE(chart.Scale().top, 400.0);
    }

    // Many months with long names, the note on the months left out, no months, no room:
    // drawn without harm, and the note takes its own line below the month names.
    void crowdedAndEmpty()
    {
        PaintedStepChart chart;
        chart.resize(400, 300);
        chart.SetData(Months(int(kMaxChartMonths), 100));
        QVERIFY(chart.Data().note.isEmpty());
        Shot(chart);
        const QRect withoutNote = chart.PlotArea();

        chart.SetData(Months(int(kMaxChartMonths) + 60, 100));
        QVERIFY(!chart.Data().note.isEmpty());
        Shot(chart);
        const QRect withNote = chart.PlotArea();
        QVERIFY(withNote.bottom() < withoutNote.bottom());
        // Long names are cut short instead of squeezing the steps.
        QVERIFY(withNote.height() > 300 / 4);

        chart.SetData(ChartDataFromRows({}, 0));
        QVERIFY(IsLimit(Shot(chart), chart.PlotArea().center().x(), chart.PlotArea().bottom()));
        chart.resize(20, 20);
        chart.SetData(Months(3, 1));
        Shot(chart);
        QVERIFY(chart.PlotArea().isValid());
    }

    // No 2D module beside the program, or one that is no library or not the chart's (this test
    // runs so three times): the traffic chart draws by hand, in 2D and in 3D, fill after fill.
    void standsInForTheChartModule()
    {
        TrafficChart chart;
        chart.resize(400, 300);
        chart.SetChartType(TrafficChart::kType3D);
        chart.ShowForecast(2500, QStringLiteral("Prognose für Juni"));
        QVERIFY(chart.isHidden());
        for (const float limit : {250.0f, 150.0f}) {
            chart.FillTrafficChart({{"jan", 100}, {"feb", 300}}, limit);
            QVERIFY(chart.isVisible());
            QVERIFY(!chart.Chart2D());
            QVERIFY(!chart.ForecastOutline());
            QVERIFY(!chart.MonthAxisLabels());
            QVERIFY(!chart.Showing3D());
            QVERIFY(chart.Painted() && chart.Painted()->isVisible());
            QCOMPARE(chart.Painted()->Data().limit, limit);
            QCOMPARE(chart.Painted()->Data().labels, (QStringList {"jan", "feb"}));
        }
        QCOMPARE(chart.ForecastTotal(), std::optional<double>(2500));
        QCOMPARE(chart.Painted()->ForecastTotal(), std::optional<double>(2500));
        chart.SetChartType(TrafficChart::kType2D);
        QVERIFY(chart.Painted()->isVisible());
    }
};

QUORVANE_TEST_MAIN(TestPaintedStepChart, QApplication)
#include "test_painted_step_chart.moc"
