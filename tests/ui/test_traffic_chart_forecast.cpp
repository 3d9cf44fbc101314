// The forecast in the 2D chart: a dashed outline over the current month up to the forecast,
// "Prognose" in the legend, the line under the title; none of it before there is a forecast.
#include "support/isolated_home.h"
#include "ui/chart/traffic_chart.h"

#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

namespace {

const TrafficRows kRows {{"april 2004", 12.0f}, {"mai 2004", 987.0f}, {"juni 2004", 1234.56f}};
const QString kLine = QStringLiteral("Dezember: 1.234,6 von 1.300 MB (95,0 %), Prognose 2.639 MB");

QStringList VisibleLegend(QChart* chart)
{
    QStringList names;
    for (QLegendMarker* marker : chart->legend()->markers()) {
        if (marker->isVisible())
            names.append(marker->label());
    }
    return names;
}

QValueAxis* ValueAxis(QChart* chart)
{
    return qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
}

} // namespace

class TestTrafficChartForecast : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nothingBeforeAForecast()
    {
        TrafficChart chart;
        chart.resize(300, 340);
        chart.FillTrafficChart(kRows, 1300);
        QCOMPARE(chart.Chart2D()->title(), QStringLiteral("Traffic-Auswertung"));
        QVERIFY(!chart.ForecastOutline());
        QCOMPARE(VisibleLegend(chart.Chart2D()), (QStringList {"Traffic", "Limit"}));
    }

    void outlineLegendAndLine()
    {
        TrafficChart chart;
        chart.resize(300, 340);
        // Given before the fill, as the window does; kept for the fills that follow.
        chart.ShowForecast(2639.4, kLine);
        chart.FillTrafficChart(kRows, 1300);
        QLineSeries* outline = chart.ForecastOutline();
        QVERIFY(outline);
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->name(), QStringLiteral("Prognose"));
        QCOMPARE(outline->pen().style(), Qt::DashLine);
        const QList<QPointF> box {{2, 0}, {2, 2639.4}, {3, 2639.4}, {3, 0}};
        QCOMPARE(outline->points(), box);
        QCOMPARE(VisibleLegend(chart.Chart2D()), (QStringList {"Traffic", "Limit", "Prognose"}));
        QVERIFY(chart.Chart2D()->title().startsWith("Traffic-Auswertung<br>"));
        QVERIFY(chart.Chart2D()->title().contains(kLine));
        // The axis reaches above the forecast.
        QVERIFY(ValueAxis(chart.Chart2D())->max() > 2639.4);

        // A refill with one more month moves the outline along.
        TrafficRows more = kRows;
        more.append({"juli 2004", 100.0f});
        chart.FillTrafficChart(more, 1300);
        QCOMPARE(chart.ForecastOutline()->points().first(), QPointF(3, 0));

        // The forecast gone (first day of a month): outline, legend entry and axis go back.
        chart.ShowForecast(std::nullopt, QStringLiteral("Januar: 5,0 von 1.300 MB (0,4 %)"));
        QVERIFY(!outline->isVisible());
        QCOMPARE(VisibleLegend(chart.Chart2D()), (QStringList {"Traffic", "Limit"}));
        QVERIFY(ValueAxis(chart.Chart2D())->max() < 2639.4);
        QVERIFY(chart.Chart2D()->title().contains("Januar: 5,0 von 1.300 MB"));
        chart.ShowForecast(std::nullopt, QString());
        QCOMPARE(chart.Chart2D()->title(), QStringLiteral("Traffic-Auswertung"));
    }

    // The line is text, never markup of its own.
    void lineIsEscaped()
    {
        TrafficChart chart;
        chart.FillTrafficChart(kRows, 1300);
        chart.ShowForecast(std::nullopt, QStringLiteral("<b>März</b> & mehr"));
        QVERIFY(chart.Chart2D()->title().contains("&lt;b&gt;März&lt;/b&gt; &amp; mehr"));
    }
};

QUORVANE_TEST_MAIN(TestTrafficChartForecast, QApplication)
#include "test_traffic_chart_forecast.moc"
