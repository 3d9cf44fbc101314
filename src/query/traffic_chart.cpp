#include "query/traffic_chart.h"

#include <Q3DBars>
#include <QAreaSeries>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QOpenGLContext>
#include <QStackedLayout>
#include <QValue3DAxis>
#include <QValueAxis>
#include <algorithm>

namespace {

const char kTitle[] = "Traffic-Auswertung";
const char kTrafficSeries[] = "Traffic";
const char kLimitSeries[] = "Limit";
const char kValueAxisTitle[] = "MB";

QFont ArialFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    return font;
}

// The category axis drops a label it already has; months are unique on the page, but a
// second equal label must still get its own column.
QStringList UniqueLabels(const TrafficRows& rows)
{
    QStringList labels;
    for (const TrafficRow& row : rows) {
        QString label = row.label;
        while (labels.contains(label))
            label += QChar(0x200B); // zero-width space
        labels.append(label);
    }
    return labels;
}

float TopValue(const TrafficRows& rows, float limit)
{
    float top = limit;
    for (const TrafficRow& row : rows)
        top = std::max(top, row.traffic);
    return top > 0 ? top * 1.1f : 1.0f;
}

bool CanHaveOpenGL()
{
    QOpenGLContext probe;
    return probe.create();
}

} // namespace

TrafficChart::TrafficChart(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    hide();
}

TrafficChart::~TrafficChart() = default;

void TrafficChart::Ensure2D()
{
    // Made at the first fill: until then the chart is hidden, and the chart scene with its
    // axes, fonts and theme would only lengthen the start-up.
    if (m_view2D)
        return;
    m_view2D = new QChartView(this);
    m_chart2D = new QChart;
    m_chart2D->setTitle(QString::fromUtf8(kTitle));
    m_chart2D->setTitleFont(ArialFont(12));
    m_chart2D->legend()->setVisible(true);
    m_chart2D->legend()->setFont(ArialFont(9));
    m_chart2D->legend()->setAlignment(Qt::AlignRight);
    m_view2D->setChart(m_chart2D);
    m_view2D->setRenderHint(QPainter::Antialiasing);
    m_stack->addWidget(m_view2D);
}

void TrafficChart::SetChartType(int type)
{
    m_chartType = type == kType3D ? kType3D : kType2D;
    ApplyType();
}

void TrafficChart::FillTrafficChart(const TrafficRows& rows, float limit)
{
    m_rows = rows;
    m_limit = limit;
    Ensure2D();
    Fill2D();
    if (m_bars)
        Fill3D();
    show();
    ApplyType();
}

bool TrafficChart::Showing3D() const
{
    return m_container3D && m_stack->currentWidget() == m_container3D;
}

void TrafficChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ApplyType();
}

void TrafficChart::ApplyType()
{
    // The 3D graph is only made once it is to be seen: it needs a GL context, and making
    // one for a hidden chart would cost start-up time for nothing.
    if (m_chartType == kType3D && isVisible() && Ensure3D())
        m_stack->setCurrentWidget(m_container3D);
    else if (m_view2D)
        m_stack->setCurrentWidget(m_view2D);
}

bool TrafficChart::Ensure3D()
{
    if (m_bars)
        return true;
    if (m_3DUnavailable)
        return false;
    // Without OpenGL the graph cannot draw and crashes when used; keep the 2D chart then.
    if (!CanHaveOpenGL()) {
        m_3DUnavailable = true;
        return false;
    }
    auto* bars = new Q3DBars;
    if (!bars->hasContext()) {
        delete bars;
        m_3DUnavailable = true;
        return false;
    }
    m_bars = bars;
    m_bars->setBarSpacing(QSizeF(0.0, 0.0));
    m_bars->setBarSpacingRelative(false);
    m_bars->valueAxis()->setTitle(QString::fromUtf8(kValueAxisTitle));
    m_bars->valueAxis()->setTitleVisible(true);
    m_bars->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
    m_bars->addSeries(new QBar3DSeries);
    m_container3D = QWidget::createWindowContainer(m_bars, this);
    m_stack->addWidget(m_container3D);
    Fill3D();
    return true;
}

void TrafficChart::Fill2D()
{
    m_chart2D->removeAllSeries();
    for (QAbstractAxis* axis : m_chart2D->axes()) {
        m_chart2D->removeAxis(axis);
        delete axis; // the chart hands a removed axis back to us
    }

    const qsizetype n = m_rows.size();
    auto* traffic = new QLineSeries;
    for (qsizetype i = 0; i < n; ++i) {
        // One flat step across the month's category.
        traffic->append(qreal(i), qreal(m_rows[i].traffic));
        traffic->append(qreal(i + 1), qreal(m_rows[i].traffic));
    }
    auto* area = new QAreaSeries(traffic);
    traffic->setParent(area); // the area does not own its line
    area->setName(QString::fromUtf8(kTrafficSeries));
    auto* limit = new QLineSeries;
    limit->setName(QString::fromUtf8(kLimitSeries));
    limit->append(0, qreal(m_limit));
    limit->append(qreal(std::max<qsizetype>(n, 1)), qreal(m_limit));
    QPen limitPen(Qt::red);
    limitPen.setWidth(2);
    limit->setPen(limitPen);
    m_chart2D->addSeries(area);
    m_chart2D->addSeries(limit);

    auto* months = new QCategoryAxis;
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    months->setStartValue(0);
    const QStringList labels = UniqueLabels(m_rows);
    for (qsizetype i = 0; i < n; ++i)
        months->append(labels[i], qreal(i + 1));
    months->setRange(0, qreal(std::max<qsizetype>(n, 1)));
    auto* megabytes = new QValueAxis;
    megabytes->setTitleText(QString::fromUtf8(kValueAxisTitle));
    megabytes->setRange(0, qreal(TopValue(m_rows, m_limit)));
    megabytes->applyNiceNumbers();
    megabytes->setLabelFormat(QStringLiteral("%.0f"));

    m_chart2D->addAxis(months, Qt::AlignBottom);
    m_chart2D->addAxis(megabytes, Qt::AlignLeft);
    for (QAbstractSeries* series : m_chart2D->series()) {
        series->attachAxis(months);
        series->attachAxis(megabytes);
    }
}

void TrafficChart::Fill3D()
{
    QBar3DSeries* series = m_bars->seriesList().constFirst();
    // One row per series, one column per month.
    auto* data = new QBarDataArray;
    auto* trafficRow = new QBarDataRow;
    auto* limitRow = new QBarDataRow;
    for (const TrafficRow& row : m_rows) {
        trafficRow->append(QBarDataItem(row.traffic));
        limitRow->append(QBarDataItem(m_limit));
    }
    data->append(trafficRow);
    data->append(limitRow);
    QStringList months;
    for (const TrafficRow& row : m_rows)
        months.append(row.label);
    series->dataProxy()->resetArray(
        data, {QString::fromUtf8(kTrafficSeries), QString::fromUtf8(kLimitSeries)}, months);
    m_bars->valueAxis()->setRange(0, TopValue(m_rows, m_limit));
}
