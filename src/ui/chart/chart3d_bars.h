#pragma once

#include "core/chart/chart_data.h"

class QBarDataProxy;

// The series' names, the rows' labels and the legend's.
inline constexpr char kTrafficSeries[] = "Traffic";
inline constexpr char kLimitSeries[] = "Limit";

// The 3D chart's data: row 0 the traffic, row 1 the limit, one column per month, oldest
// first as in the 2D chart. Apart from the graph, which needs OpenGL, so that the order can be
// checked anywhere.
void FillBarData(QBarDataProxy& proxy, const ChartData& chart);
