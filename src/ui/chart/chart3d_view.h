#pragma once

#include "core/chart/chart_data.h"

#include <optional>

class Q3DBars;
class QString;
class QWidget;

// The 3D step chart. It lives in a module of its own (quorvane_chart3d) that the chart loads
// when 3D is first shown: Qt DataVisualization brings Qt Quick and QML along, and linking
// them into the program would make every start-up load them, 3D or not.
class Chart3DView
{
public:
    virtual ~Chart3DView() = default;
    // The widget that holds the graph's window.
    virtual QWidget* Container() const = 0;
    virtual Q3DBars* Bars() const = 0;
    // One row per series (traffic, limit, the forecast where there is one), one column per
    // month; the value axis from 0 to a round value above data.top and the forecast; the
    // forecast's line under the title.
    virtual void Fill(
        const ChartData& data, std::optional<double> forecast, const QString& forecastLine)
        = 0;
    // The dark look on a dark desktop, the light one otherwise.
    virtual void SetDark(bool dark) = 0;
};

// The module's one entry point: a view whose container is a child of parent, or null when
// no graph can be made there (no OpenGL context).
using CreateChart3DViewFunction = Chart3DView* (*)(QWidget* parent);
inline constexpr char kCreateChart3DViewSymbol[] = "QuorvaneCreateChart3DView";
