#pragma once

#include "core/chart/chart_data.h"

#include <optional>

class QBarDataProxy;

// The series' names, the rows' labels and the legend's.
inline constexpr char kTrafficSeries[] = "Traffic";
inline constexpr char kLimitSeries[] = "Limit";
inline constexpr char kForecastSeries[] = "Prognose";

// The 3D chart's data: row 0 the traffic, row 1 the limit, one column per month, oldest
// first as in the 2D chart; with a forecast, row 2 holds it in the current (last) month's
// column. Apart from the graph, which needs OpenGL, so that the order can be checked anywhere.
void FillBarData(
    QBarDataProxy& proxy, const ChartData& chart, std::optional<double> forecast = std::nullopt);
