#include "ui/chart/traffic_chart.h"

#include "ui/chart/chart3d_view.h"
#include "ui/chart/chart_colours.h"
#include "ui/chart/chart_palette.h"
#include "ui/chart/month_labels.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLibrary>
#include <QLineSeries>
#include <QOpenGLContext>
#include <QStackedLayout>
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

// The 3D module is looked up beside the program only, wherever the program was started from.
CreateChart3DViewFunction Chart3DFactory()
{
    static const CreateChart3DViewFunction factory = [] {
        QLibrary module(
            QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVANE_CHART3D_FILE));
        // Never unloaded: the views it makes live as long as the program.
        return reinterpret_cast<CreateChart3DViewFunction>(
            module.resolve(kCreateChart3DViewSymbol));
    }();
    return factory;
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
    m_chart2D = new QChart;
    m_chart2D->setTitle(QString::fromUtf8(kTitle));
    m_chart2D->setTitleFont(ArialFont(12));
    m_chart2D->legend()->setVisible(true);
    m_chart2D->legend()->setFont(ArialFont(9));
    // The pane is narrow: the legend goes below, and the chart uses the whole pane.
    m_chart2D->legend()->setAlignment(Qt::AlignBottom);
    m_chart2D->setMargins(QMargins(2, 2, 2, 2));
    m_chart2D->setBackgroundRoundness(0);
    // Given to the view at its construction: a view made without one makes a chart of its own,
    // which setChart() then drops without deleting.
    m_view2D = new QChartView(m_chart2D, this);
    m_view2D->setRenderHint(QPainter::Antialiasing);
    m_stack->addWidget(m_view2D);

    m_trafficLine = new QLineSeries;
    auto* area = new QAreaSeries(m_trafficLine);
    m_trafficLine->setParent(area); // the area does not own its line
    area->setName(QString::fromUtf8(kTrafficSeries));
    m_limitLine = new QLineSeries;
    m_limitLine->setName(QString::fromUtf8(kLimitSeries));
    QPen limitPen(Qt::red);
    limitPen.setWidth(2);
    m_limitLine->setPen(limitPen);
    m_chart2D->addSeries(area);
    m_chart2D->addSeries(m_limitLine);

    // The month axis carries the range only. Its labels, boundaries and note are MonthLabels':
    // Qt Charts would lay out every month's label as rich text, seen or not.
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
    m_chart2D->addAxis(m_monthAxis, Qt::AlignBottom);
    m_chart2D->addAxis(m_valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : m_chart2D->series()) {
        series->attachAxis(m_monthAxis);
        series->attachAxis(m_valueAxis);
    }

    // The labels' room lies between the plot area and the legend, above the legend's entries.
    m_monthLabels = new MonthLabels(m_chart2D);
    qreal left = 0, top = 0, right = 0, bottom = 0;
    m_chart2D->legend()->layout()->getContentsMargins(&left, &top, &right, &bottom);
    m_legendMargins = QMarginsF(left, top, right, bottom);
    connect(m_chart2D, &QChart::plotAreaChanged, this, [this] { m_monthLabels->Relayout(); });
    connect(m_chart2D, &QGraphicsWidget::geometryChanged, this, [this] { ReserveMonthRoom(); });
}

void TrafficChart::ApplyMonthStyle()
{
    m_monthLabels->SetStyle(m_monthAxis->labelsFont(), m_monthAxis->labelsBrush(),
        m_monthAxis->gridLinePen(), m_monthAxis->linePen());
    ReserveMonthRoom();
}

void TrafficChart::ReserveMonthRoom()
{
    m_monthLabels->SetMonths(m_data.labels, m_data.note);
    QGraphicsLayout* legend = m_chart2D->legend()->layout();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    legend->getContentsMargins(&left, &top, &right, &bottom);
    const qreal wanted = m_legendMargins.top() + m_monthLabels->Room();
    if (top == wanted)
        return;
    legend->setContentsMargins(
        m_legendMargins.left(), wanted, m_legendMargins.right(), m_legendMargins.bottom());
    m_chart2D->layout()->invalidate();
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
    m_data = ChartDataFromRows(rows, limit);
    Ensure2D();
    Fill2D();
    ApplyForecast();
    ApplyChartPalette(*m_chart2D, palette());
    ApplyMonthStyle();
    if (m_view3D)
        m_view3D->Fill(m_data);
    show();
    ApplyType();
}

bool TrafficChart::Showing3D() const
{
    return m_view3D && m_stack->currentWidget() == m_view3D->Container();
}

void TrafficChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ApplyType();
}

void TrafficChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    if (m_chart2D) {
        ApplyChartPalette(*m_chart2D, palette());
        ApplyMonthStyle();
    }
    if (m_view3D)
        m_view3D->SetDark(IsDarkPalette(palette()));
}

void TrafficChart::ApplyType()
{
    // The 3D graph is only made once it is to be seen: it needs a GL context, and making
    // one for a hidden chart would cost start-up time for nothing.
    if (m_chartType == kType3D && isVisible() && Ensure3D())
        m_stack->setCurrentWidget(m_view3D->Container());
    else if (m_view2D)
        m_stack->setCurrentWidget(m_view2D);
    // The stack sizes only the widget that was current at its last layout; one shown for the
    // first time would otherwise keep the size of its own hint.
    if (QWidget* current = m_stack->currentWidget())
        current->setGeometry(contentsRect());
}

bool TrafficChart::Ensure3D()
{
    if (m_view3D)
        return true;
    if (m_3DUnavailable)
        return false;
    // Without OpenGL, or without the 3D module, the 2D chart stays.
    const CreateChart3DViewFunction create = CanHaveOpenGL() ? Chart3DFactory() : nullptr;
    m_view3D.reset(create ? create(this) : nullptr);
    if (!m_view3D) {
        m_3DUnavailable = true;
        return false;
    }
    m_stack->addWidget(m_view3D->Container());
    m_view3D->SetDark(IsDarkPalette(palette()));
    m_view3D->Fill(m_data);
    return true;
}

Q3DBars* TrafficChart::Bars3D() const
{
    return m_view3D ? m_view3D->Bars() : nullptr;
}

void TrafficChart::Fill2D()
{
    // The series and axes live as long as the chart and only take new values: the chart keeps
    // something of every series and axis it was given, so making new ones at every fill made
    // each fill slower and bigger than the one before.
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
    m_valueAxis->setRange(0, qreal(m_data.top));
    m_valueAxis->applyNiceNumbers();
}

void TrafficChart::ShowForecast(std::optional<double> total, const QString& line)
{
    m_forecastTotal = total && std::isfinite(*total) ? total : std::nullopt;
    m_forecastLine = line;
    ApplyForecast();
}

void TrafficChart::ApplyForecast()
{
    if (!m_chart2D)
        return;
    // The line goes into the title as a second, smaller line: the chart lays the title out
    // and makes room for it, at every size.
    const QString title = QString::fromUtf8(kTitle);
    m_chart2D->setTitle(m_forecastLine.isEmpty()
            ? title
            : title + QStringLiteral("<br><span style=\"font-size:7pt; font-weight:normal\">")
                + m_forecastLine.toHtmlEscaped() + QStringLiteral("</span>"));

    const qsizetype n = m_data.traffic.size();
    const bool shown = m_forecastTotal.has_value() && n > 0;
    if (!shown) {
        if (m_forecastOutline && m_forecastOutline->isVisible()) {
            m_forecastOutline->clear();
            m_forecastOutline->setVisible(false);
            for (QLegendMarker* marker : m_chart2D->legend()->markers(m_forecastOutline))
                marker->setVisible(false);
            m_valueAxis->setRange(0, qreal(m_data.top));
            m_valueAxis->applyNiceNumbers();
        }
        return;
    }
    if (!m_forecastOutline) {
        m_forecastOutline = new QLineSeries;
        m_forecastOutline->setName(QString::fromUtf8(kForecastSeries));
        QPen pen(kChartTrafficColour.darker(140));
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        m_forecastOutline->setPen(pen);
        m_chart2D->addSeries(m_forecastOutline);
        m_forecastOutline->attachAxis(m_monthAxis);
        m_forecastOutline->attachAxis(m_valueAxis);
    }
    m_forecastOutline->setVisible(true);
    for (QLegendMarker* marker : m_chart2D->legend()->markers(m_forecastOutline))
        marker->setVisible(true);
    // Around the current month's category, from the axis up to the forecast.
    const qreal total = qreal(*m_forecastTotal);
    const qreal left = qreal(n - 1), right = qreal(n);
    m_forecastOutline->replace(
        {QPointF(left, 0), QPointF(left, total), QPointF(right, total), QPointF(right, 0)});
    // The value axis reaches above the forecast as it does above the months and the limit.
    m_valueAxis->setRange(0, std::max(qreal(m_data.top), std::min(total * 1.1, qreal(FLT_MAX))));
    m_valueAxis->applyNiceNumbers();
}
