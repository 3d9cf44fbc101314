#pragma once

#include "query/traffic_row.h"

#include <QWidget>

// The chart of the months against the limit: a 2D step chart (type 7) or a 3D one (type 6).
// Hidden until the first fill.
class TrafficChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kType3D = 6;
    static constexpr int kType2D = 7;

    explicit TrafficChart(QWidget* parent = nullptr);
    ~TrafficChart() override;

    void SetChartType(int type);
    int ChartType() const { return m_chartType; }
    void FillTrafficChart(const TrafficRows& rows, float limit);
    const TrafficRows& Rows() const { return m_rows; }
    float Limit() const { return m_limit; }

private:
    int m_chartType = kType2D;
    TrafficRows m_rows;
    float m_limit = 0;
};
