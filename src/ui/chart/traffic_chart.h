#pragma once

#include "core/chart/chart_data.h"
#include "core/evaluation/traffic_row.h"

#include <QWidget>

#include <memory>
#include <optional>

class QChart;
class QLineSeries;
class QStackedLayout;
class Q3DBars;
class Chart2DView;
class Chart3DView;
class PaintedStepChart;
class MonthLabels;

// The chart of the months against the limit: a 2D step chart (type 7) or a 3D one (type 6).
// Hidden until the first fill, which makes the 2D chart from its module (chart2d_view.h). The
// 3D view is made when it is first needed on screen; where no OpenGL context can be had the 2D
// chart stands in for it. Where the 2D module is missing or cannot be loaded, and in builds
// without Qt Charts (the Windows program), the 2D chart is drawn by hand (PaintedStepChart):
// Chart2D(), ForecastOutline() and MonthAxisLabels() stay null then, and without the 3D
// module Bars3D() does too.
class TrafficChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kType3D = 6;
    static constexpr int kType2D = 7;

    explicit TrafficChart(QWidget* parent = nullptr);
    ~TrafficChart() override;

    // Any type other than kType3D means the 2D chart.
    void SetChartType(int type);
    int ChartType() const { return m_chartType; }
    void FillTrafficChart(const TrafficRows& rows, float limit);
    const TrafficRows& Rows() const { return m_rows; }
    float Limit() const { return m_limit; }
    // What both views draw of the rows: bounded in months and label length.
    const ChartData& Data() const { return m_data; }

    // The month-end forecast over the current month: a dashed outline from the axis up to
    // `total` with "Prognose" in the legend, and `line` under the title, kept for the fills
    // that follow. Without a total no outline, without a line the title alone. The drawn chart
    // shows the same; the 3D view a bar of the forecast behind the current month's.
    void ShowForecast(std::optional<double> total, const QString& line);
    std::optional<double> ForecastTotal() const { return m_forecastTotal; }
    const QString& ForecastText() const { return m_forecastLine; }
    // The outline once a forecast was shown; else null.
    QLineSeries* ForecastOutline() const;

    // Whether the 3D view is the one on screen (false while 2D, or when 3D is unavailable).
    bool Showing3D() const;
    // The 2D chart once filled, the 3D graph once made; else null.
    QChart* Chart2D() const;
    // The 2D chart's month axis below the plot area, once filled; else null.
    MonthLabels* MonthAxisLabels() const;
    // The hand-drawn chart once filled without the 2D module; else null.
    PaintedStepChart* Painted() const { return m_painted; }
    Q3DBars* Bars3D() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Follows the desktop's palette from light to dark and back.
    void changeEvent(QEvent* event) override;

private:
    void ApplyType();
    void Ensure2D();
    bool Ensure3D();
    QWidget* Current2D() const;

    int m_chartType = kType2D;
    TrafficRows m_rows;
    float m_limit = 0;
    ChartData m_data;

    QStackedLayout* m_stack;
    std::unique_ptr<Chart2DView> m_view2D;
    PaintedStepChart* m_painted = nullptr; // the 2D chart where its module is missing
    std::unique_ptr<Chart3DView> m_view3D;
    bool m_3DUnavailable = false;
    std::optional<double> m_forecastTotal;
    QString m_forecastLine;
};
