// The 2D step chart on Qt Charts, as the module quorvane_chart2d (see chart2d_view.h).
#include "core/chart/axis_scale.h"
#include "ui/chart/chart2d_view.h"
#include "ui/chart/chart_colours.h"
#include "ui/chart/chart_palette.h"
#include "ui/chart/month_labels.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QValueAxis>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const char kTitle[] = "Traffic-Auswertung";
const char kTrafficSeries[] = "Traffic";
const char kLimitSeries[] = "Limit";
const char kValueAxisTitle[] = "MB";
const char kForecastSeries[] = "Prognose";

QFont ArialFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    return font;
}

class StepChartView final : public Chart2DView
{
public:
    explicit StepChartView(QWidget* parent)
    {
        m_chart = new QChart;
        m_chart->setTitle(QString::fromUtf8(kTitle));
        m_chart->setTitleFont(ArialFont(12));
        m_chart->legend()->setVisible(true);
        m_chart->legend()->setFont(ArialFont(9));
        // The pane is narrow: the legend goes below, and the chart uses the whole pane.
        m_chart->legend()->setAlignment(Qt::AlignBottom);
        m_chart->setMargins(QMargins(2, 2, 2, 2));
        m_chart->setBackgroundRoundness(0);
        // "10.000" on the value axis, as everywhere else in the program.
        m_chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
        m_chart->setLocalizeNumbers(true);
        // Given to the view at its construction: a view made without one makes a chart of its
        // own, which setChart() then drops without deleting.
        m_view = new QChartView(m_chart, parent);
        m_view->setRenderHint(QPainter::Antialiasing);

        m_trafficLine = new QLineSeries;
        auto* area = new QAreaSeries(m_trafficLine);
        m_trafficLine->setParent(area); // the area does not own its line
        area->setName(QString::fromUtf8(kTrafficSeries));
        m_limitLine = new QLineSeries;
        m_limitLine->setName(QString::fromUtf8(kLimitSeries));
        QPen limitPen(Qt::red);
        limitPen.setWidth(2);
        m_limitLine->setPen(limitPen);
        m_chart->addSeries(area);
        m_chart->addSeries(m_limitLine);

        // The month axis carries the range only. Its labels, boundaries and note are
        // MonthLabels': Qt Charts would lay out every month's label as rich text, seen or not.
        m_monthAxis = new QCategoryAxis;
        m_monthAxis->setStartValue(0);
        m_monthAxis->setLabelsVisible(false);
        m_monthAxis->setTitleVisible(false);
        m_monthAxis->setGridLineVisible(false);
        m_monthAxis->setLineVisible(false);
        m_monthAxis->setLabelsFont(ArialFont(7));
        m_valueAxis = new QValueAxis;
        m_valueAxis->setTitleText(QString::fromUtf8(kValueAxisTitle));
        m_valueAxis->setLabelFormat(QStringLiteral("%.0f"));
        m_valueAxis->setLabelsFont(ArialFont(7));
        m_chart->addAxis(m_monthAxis, Qt::AlignBottom);
        m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
        for (QAbstractSeries* series : m_chart->series()) {
            series->attachAxis(m_monthAxis);
            series->attachAxis(m_valueAxis);
        }

        // The labels' room lies between the plot area and the legend, above its entries.
        m_monthLabels = new MonthLabels(m_chart);
        qreal left = 0, top = 0, right = 0, bottom = 0;
        m_chart->legend()->layout()->getContentsMargins(&left, &top, &right, &bottom);
        m_legendMargins = QMarginsF(left, top, right, bottom);
        QObject::connect(m_chart, &QChart::plotAreaChanged, m_view.data(),
            [this] { m_monthLabels->Relayout(); });
        QObject::connect(m_chart, &QGraphicsWidget::geometryChanged, m_view.data(),
            [this] { ReserveMonthRoom(); });
    }

    // The view owns the chart, and the chart its series, axes and labels.
    ~StepChartView() override { delete m_view.data(); }

    QWidget* Widget() const override { return m_view; }
    QChart* Chart() const override { return m_chart; }
    QLineSeries* ForecastOutline() const override { return m_forecastOutline; }
    MonthLabels* Labels() const override { return m_monthLabels; }

    void Fill(const ChartData& data) override
    {
        // The series and axes live as long as the chart and only take new values: the chart
        // keeps something of every series and axis it was given, so making new ones at every
        // fill made each fill slower and bigger than the one before.
        m_data = data;
        const qsizetype n = m_data.traffic.size();
        QList<QPointF> steps;
        steps.reserve(2 * n);
        for (qsizetype i = 0; i < n; ++i) {
            // One flat step across the month's category.
            steps.append(QPointF(qreal(i), qreal(m_data.traffic[i])));
            steps.append(QPointF(qreal(i + 1), qreal(m_data.traffic[i])));
        }
        m_trafficLine->replace(steps);
        const qreal end = qreal(std::max<qsizetype>(n, 1));
        m_limitLine->replace({QPointF(0, qreal(m_data.limit)), QPointF(end, qreal(m_data.limit))});

        m_monthAxis->setRange(0, end);
        // Says which months are left out; empty when none are. MonthLabels shows it.
        m_monthAxis->setTitleText(m_data.note);
        SetValueRange(qreal(m_data.top));
    }

    void ShowForecast(std::optional<double> total, const QString& line) override
    {
        // The line goes into the title as a second, smaller line: the chart lays the title out
        // and makes room for it, at every size.
        const QString title = QString::fromUtf8(kTitle);
        m_chart->setTitle(line.isEmpty()
                ? title
                : title + QStringLiteral("<br><span style=\"font-size:7pt; font-weight:normal\">")
                    + line.toHtmlEscaped() + QStringLiteral("</span>"));

        const qsizetype n = m_data.traffic.size();
        if (!total.has_value() || n == 0) {
            HideForecast();
            return;
        }
        if (!m_forecastOutline) {
            m_forecastOutline = new QLineSeries;
            m_forecastOutline->setName(QString::fromUtf8(kForecastSeries));
            m_chart->addSeries(m_forecastOutline);
            m_forecastOutline->attachAxis(m_monthAxis);
            m_forecastOutline->attachAxis(m_valueAxis);
            ColourForecast();
        }
        m_forecastOutline->setVisible(true);
        for (QLegendMarker* marker : m_chart->legend()->markers(m_forecastOutline)) {
            // A piece of the dashed line, not a square of its colour.
            marker->setShape(QLegend::MarkerShapeFromSeries);
            marker->setVisible(true);
        }
        // Around the current month's category, from the axis up to the forecast.
        const qreal top = qreal(*total);
        const qreal left = qreal(n - 1), right = qreal(n);
        m_forecastOutline->replace(
            {QPointF(left, 0), QPointF(left, top), QPointF(right, top), QPointF(right, 0)});
        // The value axis reaches above the forecast as it does above the months and the limit.
        SetValueRange(std::max(qreal(m_data.top), std::min(top * 1.1, qreal(FLT_MAX))));
    }

    void SetPalette(const QPalette& palette) override
    {
        ApplyChartPalette(*m_chart, palette);
        m_forecastColour = ChartColoursFor(palette).forecast;
        ColourForecast();
        m_monthLabels->SetStyle(m_monthAxis->labelsFont(), m_monthAxis->labelsBrush(),
            m_monthAxis->gridLinePen(), m_monthAxis->linePen());
        ReserveMonthRoom();
    }

private:
    void HideForecast()
    {
        if (!m_forecastOutline || !m_forecastOutline->isVisible())
            return;
        m_forecastOutline->clear();
        m_forecastOutline->setVisible(false);
        for (QLegendMarker* marker : m_chart->legend()->markers(m_forecastOutline))
            marker->setVisible(false);
        SetValueRange(qreal(m_data.top));
    }

    // Round gridlines from the maximum alone. The axis' own rounding starts from the tick
    // count it was left with, so the same months got another range after a refill.
    void SetValueRange(qreal maximum)
    {
        const AxisScale scale = NiceAxisScale(double(maximum));
        m_valueAxis->setRange(0, scale.top);
        m_valueAxis->setTickCount(scale.ticks + 1);
    }

    void ColourForecast()
    {
        if (!m_forecastOutline)
            return;
        QPen pen(m_forecastColour);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        m_forecastOutline->setPen(pen);
    }

    void ReserveMonthRoom()
    {
        m_monthLabels->SetMonths(m_data.labels, m_data.note);
        QGraphicsLayout* legend = m_chart->legend()->layout();
        qreal left = 0, top = 0, right = 0, bottom = 0;
        legend->getContentsMargins(&left, &top, &right, &bottom);
        const qreal wanted = m_legendMargins.top() + m_monthLabels->Room();
        if (top == wanted)
            return;
        legend->setContentsMargins(
            m_legendMargins.left(), wanted, m_legendMargins.right(), m_legendMargins.bottom());
        m_chart->layout()->invalidate();
    }

    ChartData m_data; // shares its lists with the chart's own copy
    QPointer<QChartView> m_view;
    QChart* m_chart;
    QLineSeries* m_trafficLine; // the upper line of the traffic area
    QLineSeries* m_limitLine;
    QCategoryAxis* m_monthAxis;
    QValueAxis* m_valueAxis;
    MonthLabels* m_monthLabels; // drawn by us: the axis itself shows no labels
    QMarginsF m_legendMargins;
    QLineSeries* m_forecastOutline = nullptr;
    QColor m_forecastColour; // SetPalette's, which follows every fill
};

} // namespace

extern "C" Q_DECL_EXPORT Chart2DView* QuorvaneCreateChart2DView(QWidget* parent)
{
    return new StepChartView(parent);
}
