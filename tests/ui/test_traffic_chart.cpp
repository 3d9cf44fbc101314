#include "core/chart/chart_data.h"
#include "core/evaluation/page_evaluation.h"
#include "support/isolated_home.h"
#include "ui/chart/chart3d_bars.h"
#include "ui/chart/month_labels.h"
#include "ui/chart/traffic_chart.h"

#include <Q3DBars>
#include <QApplication>
#include <QAreaSeries>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QOpenGLContext>
#include <QValueAxis>

#include <limits>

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

// The worked example's steps, one flat step per month across its category.
const QList<QPointF> kSteps {
    {0, 12.0f}, {1, 12.0f}, {1, 987.0f}, {2, 987.0f}, {2, 1234.56f}, {3, 1234.56f}};

// Whether this run is meant to draw the 3D chart: every platform but offscreen has OpenGL here
// (Xvfb with Mesa's software renderer), so a missing 3D view there is a fault, not a skip.
bool OpenGLExpected()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

QStringList LabelTexts(QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

TrafficRows Months(qsizetype count, const QString& pattern)
{
    TrafficRows rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(TrafficRow {pattern.contains("%1") ? pattern.arg(i) : pattern, float(i % 50)});
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(TrafficRows)

class TrafficChartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hiddenUntilFirstFill();
    void twoDimensionalChartShowsRowsAndLimit();
    void refillWithFewerRowsLeavesNoStaleMonths();
    void limitBeyondTheFloatRangeLeavesTheAxisToTheData();
    void switchingKeepsTheData();
    void refillsDoNotPileUp();
    void threeDimensionalShowsBothSeriesOrFallsBack();
    void threeDimensionalDataKeepsTheMonthOrder_data();
    void threeDimensionalDataKeepsTheMonthOrder();
    void threeDimensionalDataCarriesTheForecast();
    void valueAxisIsRoundGermanAndTheSameOnRefill();
    void hostileRows_data();
    void hostileRows();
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
    QCOMPARE(traffic->upperSeries()->points(), kSteps);
    QCOMPARE(limit->points(), (QList<QPointF> {{0, 1300.0}, {3, 1300.0}}));

    QVERIFY(MonthAxis(c));
    QCOMPARE(chart.Data().labels, (QStringList {"april 2004", "mai 2004", "juni 2004"}));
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
    QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(),
        (QList<QPointF> {{0, 5.0}, {1, 5.0}}));
    QCOMPARE(LimitSeries(chart.Chart2D())->points(), (QList<QPointF> {{0, 0}, {1, 0}}));
    QCOMPARE(chart.Data().labels, QStringList {"juli 2004"});
    QCOMPARE(chart.Chart2D()->series().size(), 2);
}

void TrafficChartTest::limitBeyondTheFloatRangeLeavesTheAxisToTheData()
{
    // The evaluation refuses such a limit; should one reach the chart, the axis still shows
    // the months.
    TrafficChart chart;
    chart.FillTrafficChart(kRows, std::numeric_limits<float>::infinity());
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
    QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(), kSteps);
    QCOMPARE(chart.Data().labels.size(), 3);
}

// The program refills the chart at every check; what a fill leaves in the chart's scene must
// not grow with the number of fills.
void TrafficChartTest::refillsDoNotPileUp()
{
    TrafficChart chart;
    chart.resize(420, 330);
    chart.show();
    auto itemsAfterFills = [&](int fills) {
        for (int i = 0; i < fills; ++i) {
            chart.FillTrafficChart(kRows, 1300.0f);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return chart.Chart2D()->scene()->items().size();
    };
    const qsizetype first = itemsAfterFills(2);
    QCOMPARE(itemsAfterFills(10), first);
    QCOMPARE(chart.Chart2D()->series().size(), 2);
    QCOMPARE(chart.Chart2D()->axes().size(), 2);
}

void TrafficChartTest::threeDimensionalShowsBothSeriesOrFallsBack()
{
    TrafficChart chart;
    chart.resize(400, 300);
    chart.SetChartType(TrafficChart::kType3D);
    QVERIFY(!chart.Bars3D()); // not made while hidden
    chart.FillTrafficChart(kRows, 1300.0f);
    QVERIFY(chart.isVisible());
    QCOMPARE(chart.ChartType(), TrafficChart::kType3D);

    if (!OpenGLExpected()) {
        // No OpenGL (the offscreen platform): the 2D chart stands in instead of a crash.
        QVERIFY(!chart.Showing3D());
        QVERIFY(!chart.Bars3D());
        QCOMPARE(TrafficSeries(chart.Chart2D())->upperSeries()->points(), kSteps);
        chart.FillTrafficChart({{"mai", 1.0f}}, 2.0f);
        QCOMPARE(chart.Rows().size(), 1);
        QVERIFY(!chart.Showing3D());
        return;
    }

    QVERIFY2(chart.Showing3D(), "the 3D chart was not made: no OpenGL context or no module");
    QVERIFY(chart.Bars3D());
    QCOMPARE(chart.Bars3D()->barSpacing(), QSizeF(0, 0));
    const QBarDataProxy* proxy = chart.Bars3D()->seriesList().constFirst()->dataProxy();
    QCOMPARE(proxy->rowLabels(), (QStringList {"Traffic", "Limit"}));
    QCOMPARE(proxy->columnLabels(), (QStringList {"april 2004", "mai 2004", "juni 2004"}));
    QCOMPARE(proxy->itemAt(0, 0)->value(), 12.0f);
    QCOMPARE(proxy->itemAt(0, 2)->value(), 1234.56f);
    QCOMPARE(proxy->itemAt(1, 0)->value(), 1300.0f);
    // Round steps to a round top above the limit's 1300 and a tenth, not fifths of 1430.
    QCOMPARE(chart.Bars3D()->valueAxis()->max(), 1500.0f);
    QCOMPARE(chart.Bars3D()->valueAxis()->segmentCount(), 3);
    QCOMPARE(chart.Bars3D()->locale().groupSeparator(), QStringLiteral("."));
    // Title and legend as in 2D.
    const QStringList texts = LabelTexts(&chart);
    QVERIFY2(texts.contains("Traffic-Auswertung"), qPrintable(texts.join('|')));
    QVERIFY(texts.contains("Traffic"));
    QVERIFY(texts.contains("Limit"));
    // A colour for every row, the forecast's among them for when it has its row.
    QCOMPARE(chart.Bars3D()->seriesList().constFirst()->rowColors().size(), 3);

    // Both views follow every fill, whichever is on screen.
    chart.SetChartType(TrafficChart::kType2D);
    QVERIFY(!chart.Showing3D());
    chart.FillTrafficChart({{"juli 2004", 5.0f}}, 10.0f);
    chart.SetChartType(TrafficChart::kType3D);
    QVERIFY(chart.Showing3D());
    QCOMPARE(proxy->columnLabels(), QStringList {"juli 2004"});
    QCOMPARE(proxy->itemAt(1, 0)->value(), 10.0f);
}

void TrafficChartTest::threeDimensionalDataKeepsTheMonthOrder_data()
{
    QTest::addColumn<TrafficRows>("rows");
    QTest::addColumn<QString>("firstLabel");
    QTest::newRow("worked example") << kRows << "april 2004";
    QTest::newRow("more months than the chart takes") << Months(250, "m%1") << "m10";
}

// The data as the 3D graph gets it, without the graph (which needs OpenGL): oldest month on
// the left, as in 2D, with the limit in the second row.
void TrafficChartTest::threeDimensionalDataKeepsTheMonthOrder()
{
    QFETCH(TrafficRows, rows);
    QFETCH(QString, firstLabel);
    const ChartData data = ChartDataFromRows(rows, 1300.0f);
    QBarDataProxy proxy;
    FillBarData(proxy, data);

    QCOMPARE(proxy.rowLabels(), (QStringList {"Traffic", "Limit"}));
    QCOMPARE(proxy.columnLabels(), data.labels);
    QCOMPARE(proxy.columnLabels().constFirst(), firstLabel);
    QCOMPARE(proxy.columnLabels().constLast(), rows.constLast().label);
    QCOMPARE(proxy.rowAt(0)->size(), data.traffic.size());
    const qsizetype omitted = rows.size() - data.traffic.size();
    for (qsizetype i = 0; i < data.traffic.size(); ++i) {
        QCOMPARE(proxy.itemAt(0, int(i))->value(), rows[omitted + i].traffic);
        QCOMPARE(proxy.itemAt(1, int(i))->value(), 1300.0f);
    }
}

// With a forecast, the 3D graph gets a row of its own that stands over the current month only.
void TrafficChartTest::threeDimensionalDataCarriesTheForecast()
{
    const ChartData data = ChartDataFromRows(kRows, 1300.0f);
    QBarDataProxy proxy;
    FillBarData(proxy, data, 2639.4);
    QCOMPARE(proxy.rowLabels(), (QStringList {"Traffic", "Limit", "Prognose"}));
    QCOMPARE(proxy.rowAt(2)->size(), 3);
    QCOMPARE(proxy.itemAt(2, 0)->value(), 0.0f);
    QCOMPARE(proxy.itemAt(2, 1)->value(), 0.0f);
    QCOMPARE(proxy.itemAt(2, 2)->value(), 2639.4f);
    FillBarData(proxy, data, std::nullopt);
    QCOMPARE(proxy.rowCount(), 2);
    FillBarData(proxy, ChartDataFromRows({}, 1300.0f), 50.0);
    QCOMPARE(proxy.rowCount(), 2);
}

// The texts the 2D chart's scene shows, the axis' labels among them.
static QStringList SceneTexts(QChart* chart)
{
    QStringList texts;
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (const auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            texts.append(text->toPlainText());
    }
    return texts;
}

// The value axis reaches the same round top for the same months, however the chart got there
// (first fill, refill after larger months, a forecast shown and gone), and its numbers carry
// the German thousands point.
void TrafficChartTest::valueAxisIsRoundGermanAndTheSameOnRefill()
{
    const TrafficRows rows {{"mai 2004", 3200.0f}, {"juni 2004", 5009.0f}};
    TrafficChart fresh;
    fresh.resize(400, 330);
    fresh.show();
    fresh.FillTrafficChart(rows, 5000.0f);
    const auto* axis = qobject_cast<QValueAxis*>(fresh.Chart2D()->axes(Qt::Vertical).value(0));
    QCOMPARE(axis->max(), 6000.0);
    QCOMPARE(axis->tickCount(), 4);
    QTRY_VERIFY2(SceneTexts(fresh.Chart2D()).contains("6.000"),
        qPrintable(SceneTexts(fresh.Chart2D()).join('|')));

    TrafficChart refilled;
    refilled.resize(400, 330);
    refilled.show();
    refilled.FillTrafficChart({{"mai 2004", 48000.0f}}, 50000.0f);
    refilled.FillTrafficChart({{"mai 2004", 1.5f}}, 2.0f);
    refilled.ShowForecast(9000.0, QString());
    refilled.FillTrafficChart(rows, 5000.0f);
    refilled.ShowForecast(std::nullopt, QString());
    const auto* again = qobject_cast<QValueAxis*>(refilled.Chart2D()->axes(Qt::Vertical).value(0));
    QCOMPARE(again->max(), axis->max());
    QCOMPARE(again->tickCount(), axis->tickCount());
}

void TrafficChartTest::hostileRows_data()
{
    QTest::addColumn<TrafficRows>("rows");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("lastLabel");

    const QString cut = QString(63, 'w') + QChar(0x2026);
    QTest::newRow("one 1 MiB label") << TrafficRows {{QString(1 << 20, 'w'), 5}} << cut << cut;
    TrafficRows longLabels = Months(300, "");
    for (TrafficRow& row : longLabels)
        row.label = QString(65536, 'w');
    QTest::newRow("300 equal 64 KiB labels")
        << longLabels << cut << cut + QString(239, QChar(0x200B));
    QTest::newRow("8000 empty labels")
        << Months(8000, "") << QString() << QString(239, QChar(0x200B));
    QTest::newRow("32767 distinct months") << Months(32767, "m%1") << "m32527"
                                           << "m32766";
}

// Pages can list any number of months with any labels: the chart shows the newest 240 with
// short labels, in both views, and lays them out (the axes shorten labels while painting).
void TrafficChartTest::hostileRows()
{
    QFETCH(TrafficRows, rows);
    QFETCH(QString, firstLabel);
    QFETCH(QString, lastLabel);
    const qsizetype shown = std::min<qsizetype>(rows.size(), 240);

    QWidget pane;
    pane.resize(420, 320);
    auto* chart = new TrafficChart(&pane);
    chart->resize(420, 320);
    pane.show();
    chart->SetChartType(OpenGLExpected() ? TrafficChart::kType3D : TrafficChart::kType2D);
    chart->FillTrafficChart(rows, 1000.0f);
    QCOMPARE(chart->Rows().size(), rows.size());

    QCategoryAxis* months = MonthAxis(chart->Chart2D());
    const QStringList labels = chart->Data().labels;
    QCOMPARE(labels.size(), shown);
    QCOMPARE(labels.constFirst(), firstLabel);
    QCOMPARE(labels.constLast(), lastLabel);
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), shown);
    QCOMPARE(TrafficSeries(chart->Chart2D())->upperSeries()->count(), 2 * shown);
    QCOMPARE(months->titleText().isEmpty(), rows.size() <= 240);
    if (rows.size() > 240)
        QCOMPARE(
            months->titleText(), QString("Nur die neuesten 240 von %1 Monaten").arg(rows.size()));
    if (OpenGLExpected()) {
        QVERIFY2(chart->Showing3D(), "the 3D chart was not made");
        const QBarDataProxy* proxy = chart->Bars3D()->seriesList().constFirst()->dataProxy();
        QCOMPARE(proxy->columnLabels(), labels);
        QCOMPARE(proxy->rowAt(0)->size(), shown);
        QVERIFY(LabelTexts(chart).contains(months->titleText()) || rows.size() <= 240);
    }

    // Painting lays out the labels that fit side by side, the newest month's among them; the
    // axis itself holds none for Qt Charts to lay out.
    const QImage frame = chart->grab().toImage();
    QVERIFY(!frame.isNull());
    QVERIFY(months->categoriesLabels().isEmpty());
    const QList<qsizetype> labelled = chart->MonthAxisLabels()->LabelledMonths();
    QVERIFY(!labelled.isEmpty());
    QCOMPARE(labelled.constLast(), shown - 1);
    const qreal plotWidth = chart->Chart2D()->plotArea().width();
    const qreal lineHeight = QFontMetricsF(months->labelsFont()).height();
    QVERIFY2(qreal(labelled.size()) <= plotWidth / lineHeight + 1,
        qPrintable(QString::number(labelled.size())));
}

QUORVANE_TEST_MAIN(TrafficChartTest, QApplication)
#include "test_traffic_chart.moc"
