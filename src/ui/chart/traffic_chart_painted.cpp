// The traffic chart where Qt Charts is missing: the hand-drawn 2D step chart, and 2D in place
// of 3D, as when no OpenGL context can be had.
#include "ui/chart/traffic_chart.h"

#include "ui/chart/chart3d_view.h"
#include "ui/chart/painted_step_chart.h"

#include <QStackedLayout>

TrafficChart::TrafficChart(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    hide();
}

TrafficChart::~TrafficChart() = default;

void TrafficChart::SetChartType(int type)
{
    m_chartType = type == kType3D ? kType3D : kType2D;
}

void TrafficChart::FillTrafficChart(const TrafficRows& rows, float limit)
{
    m_rows = rows;
    m_limit = limit;
    m_data = ChartDataFromRows(rows, limit);
    if (!m_painted) {
        m_painted = new PaintedStepChart(this);
        m_stack->addWidget(m_painted);
    }
    m_painted->SetData(m_data);
    show();
}

bool TrafficChart::Showing3D() const
{
    return false;
}

Q3DBars* TrafficChart::Bars3D() const
{
    return nullptr;
}

void TrafficChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

// The drawn chart reads the palette at every paint; a change repaints it by itself.
void TrafficChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

// The drawn chart keeps the forecast but shows none of it.
void TrafficChart::ShowForecast(std::optional<double> total, const QString& line)
{
    m_forecastTotal = total;
    m_forecastLine = line;
}
