#include "core/page_evaluation.h"
#include "support/isolated_home.h"
#include "ui/chart/traffic_chart.h"

#include <Q3DBars>
#include <QApplication>
#include <QAreaSeries>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QOpenGLContext>
#include <QValueAxis>

namespace {

const TrafficRows kRows {{"april 2004", 12.0f}, {"mai 2004", 987.0f}, {"juni 2004", 1234.56f}};

QAreaSeries* TrafficSeries(QChart* chart)
{
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == "Traffic")
            return qobject_cast<QAreaSeries*>(series);
    }
    return nullptr;
}

QLineSeries* LimitSeries(QChart* chart)
{
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == "Limit")
            return qobject_cast<QLineSeries*>(series);
    }
    return nullptr;
}

QCategoryAxis* MonthAxis(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
}

// The chart's step points for the rows: every month a flat step over its category.
QList<QPointF> Steps(const TrafficRows& rows)
{
    QList<QPointF> points;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        points.append(QPointF(qreal(i), qreal(rows[i].traffic)));
        points.append(QPointF(qreal(i + 1), qreal(rows[i].traffic)));
    }
    return points;
}

} // namespace

class TrafficChartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hiddenUntilFirstFill();
    void twoDimensionalChartShowsRowsAndLimit();
    void refillWithFewerRowsLeavesNoStaleMonths();
    void limitBeyondTheFloatRangeLeavesTheAxisToTheData();
    void switchingKeepsTheData();
    void threeDimensionalShowsBothSeriesOrFallsBack();
};

void TrafficChartTest::hiddenUntilFirstFill()
{
    QWidget pane;
    auto* chart = new TrafficChart(&pane);
    pane.show();
    QVERIFY(!chart->isVisible());
    chart->SetChartType(TrafficChart::kType3D);
    QVERIFY(!chart->isVisible());
    chart->FillTrafficChart(kRows, 1300.0f);
    QVERIFY(chart->isVisible());
}

void TrafficChartTest::twoDimensionalChartShowsRowsAndLimit()
{
    TrafficChart chart;
    chart.FillTrafficChart(kRows, 1300.0f);

    QChart* c = chart.Chart2D();
    QCOMPARE(c->title(), QString("Traffic-Auswertung"));
    QVERIFY(c->legend()->isVisible());
    QAreaSeries* traffic = TrafficSeries(c);
    QLineSeries* limit = LimitSeries(c);
    QVERIFY(traffic);
    QVERIFY(limit);
    QCOMPARE(traffic->upperSeries()->points(), Steps(kRows));
    QCOMPARE(limit->points(), (QList<QPointF> {{0, 1300.0}, {3, 1300.0}}));

    QCategoryAxis* months = MonthAxis(c);
    QVERIFY(months);
    QCOMPARE(months->categoriesLabels(), (QStringList {"april 2004", "mai 2004", "juni 2004"}));
    const QList<QAbstractAxis*> values = c->axes(Qt::Vertical);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values[0]->titleText(), QString("MB"));
    QVERIFY(qobject_cast<QValueAxis*>(values[0])->max() >= 1300.0);
}

void TrafficChartTest::refillWithFewerRowsLeavesNoStaleMonths()
{
    TrafficChart chart;
    chart.FillTrafficChart(kRows, 1300.0f);
    const TrafficRows one {{"juli 2004", 5.0f}};
    chart.FillTrafficChart(one, 0.0f);

    QCOMPARE(chart.Rows(), one);
    QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(), Steps(one));
    QCOMPARE(LimitSeries(chart.Chart2D())->points(), (QList<QPointF> {{0, 0}, {1, 0}}));
    QCOMPARE(MonthAxis(chart.Chart2D())->categoriesLabels(), QStringList {"juli 2004"});
    QCOMPARE(chart.Chart2D()->series().size(), 2);
}

void TrafficChartTest::limitBeyondTheFloatRangeLeavesTheAxisToTheData()
{
    // "1e39" in the limit field: no limit line can be drawn, and the axis shows the months.
    TrafficChart chart;
    chart.FillTrafficChart(kRows, LimitFromField("1e39"));
    QVERIFY(LimitSeries(chart.Chart2D())->points().isEmpty());
    const auto* values = qobject_cast<QValueAxis*>(chart.Chart2D()->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->min(), 0.0);
    float most = 0;
    for (const TrafficRow& row : kRows)
        most = std::max(most, row.traffic);
    QVERIFY2(values->max() >= most && values->max() <= 2 * most,
        qPrintable(QString::number(values->max())));
}

void TrafficChartTest::switchingKeepsTheData()
{
    TrafficChart chart;
    chart.FillTrafficChart(kRows, 1300.0f);
    chart.SetChartType(TrafficChart::kType3D);
    QCOMPARE(chart.ChartType(), TrafficChart::kType3D);
    chart.SetChartType(TrafficChart::kType2D);
    QCOMPARE(chart.ChartType(), TrafficChart::kType2D);
    QVERIFY(!chart.Showing3D());

    QCOMPARE(chart.Rows(), kRows);
    QCOMPARE(chart.Limit(), 1300.0f);
    QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(), Steps(kRows));
    QCOMPARE(MonthAxis(chart.Chart2D())->categoriesLabels().size(), 3);
}

void TrafficChartTest::threeDimensionalShowsBothSeriesOrFallsBack()
{
    TrafficChart chart;
    chart.SetChartType(TrafficChart::kType3D);
    QVERIFY(!chart.Bars3D()); // not made while hidden
    chart.FillTrafficChart(kRows, 1300.0f);
    QVERIFY(chart.isVisible());
    QCOMPARE(chart.ChartType(), TrafficChart::kType3D);

    QOpenGLContext probe;
    if (!probe.create()) {
        // No OpenGL (the offscreen platform): the 2D chart stands in instead of a crash.
        QVERIFY(!chart.Showing3D());
        QVERIFY(!chart.Bars3D());
        QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(), Steps(kRows));
        chart.FillTrafficChart({{"mai", 1.0f}}, 2.0f);
        QCOMPARE(chart.Rows().size(), 1);
        QVERIFY(!chart.Showing3D());
        return;
    }

    QVERIFY(chart.Showing3D());
    QVERIFY(chart.Bars3D());
    QCOMPARE(chart.Bars3D()->barSpacing(), QSizeF(0, 0));
    const QBarDataProxy* proxy = chart.Bars3D()->seriesList().constFirst()->dataProxy();
    QCOMPARE(proxy->rowLabels(), (QStringList {"Traffic", "Limit"}));
    QCOMPARE(proxy->columnLabels(), (QStringList {"april 2004", "mai 2004", "juni 2004"}));
    QCOMPARE(proxy->itemAt(0, 2)->value(), 1234.56f);
    QCOMPARE(proxy->itemAt(1, 0)->value(), 1300.0f);

    // Both views follow every fill, whichever is on screen.
    chart.SetChartType(TrafficChart::kType2D);
    QVERIFY(!chart.Showing3D());
    chart.FillTrafficChart({{"juli 2004", 5.0f}}, 10.0f);
    chart.SetChartType(TrafficChart::kType3D);
    QVERIFY(chart.Showing3D());
    QCOMPARE(proxy->columnLabels(), QStringList {"juli 2004"});
    QCOMPARE(proxy->itemAt(1, 0)->value(), 10.0f);
}

QUORVANE_TEST_MAIN(TrafficChartTest, QApplication)
#include "test_traffic_chart.moc"
