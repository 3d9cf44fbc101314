#include "query/traffic_chart.h"

TrafficChart::TrafficChart(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

TrafficChart::~TrafficChart() = default;

void TrafficChart::SetChartType(int type)
{
    m_chartType = type;
}

void TrafficChart::FillTrafficChart(const TrafficRows& rows, float limit)
{
    m_rows = rows;
    m_limit = limit;
    show();
}
