#pragma once

#include "core/chart/chart_data.h"

#include <optional>

class MonthLabels;
class QChart;
class QLineSeries;
class QPalette;
class QString;
class QWidget;

// The 2D step chart on Qt Charts. It lives in a module of its own (quorvane_chart2d) that the
// chart loads at its first fill: until then the chart is hidden, and Qt Charts with the OpenGL
// libraries it pulls in would only lengthen every start-up. Where the module cannot be loaded,
// the hand-drawn PaintedStepChart stands in.
class Chart2DView
{
public:
    virtual ~Chart2DView() = default;
    // The chart's view, a child of the parent it was made for.
    virtual QWidget* Widget() const = 0;
    // The months, the limit and the axes' ranges; call ShowForecast and SetPalette after it.
    virtual void Fill(const ChartData& data) = 0;
    // The month-end forecast over the current month (see TrafficChart::ShowForecast).
    virtual void ShowForecast(std::optional<double> total, const QString& line) = 0;
    // The light or dark look, and the month axis' labels in it.
    virtual void SetPalette(const QPalette& palette) = 0;

    virtual QChart* Chart() const = 0;
    // The outline once a forecast was shown; else null.
    virtual QLineSeries* ForecastOutline() const = 0;
    virtual MonthLabels* Labels() const = 0;
};

// The module's one entry point: a view whose widget is a child of parent.
using CreateChart2DViewFunction = Chart2DView* (*)(QWidget* parent);
inline constexpr char kCreateChart2DViewSymbol[] = "QuorvaneCreateChart2DView";
