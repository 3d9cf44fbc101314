#pragma once

#include <QColor>

class QPalette;

// The colours of a chart's light and dark looks, shared by the chart drawn with Qt Charts and
// the one drawn by hand, so that both read like any other chart on the same desktop.
struct ChartColours
{
    QColor backgroundTop;
    QColor backgroundBottom;
    QColor text;
    QColor axisLine;
    QColor grid;
    // The forecast's dashed outline: the traffic's blue, dark on the light background and
    // light on the dark one, so that it stands out against either.
    QColor forecast;
};

// The traffic's colour (the chart theme's first series colour) and the limit's, in both looks.
inline const QColor kChartTrafficColour {0x20, 0x9f, 0xdf};
inline const QColor kChartLimitColour {Qt::red};

// Whether the desktop's palette is a dark one: a window background darker than mid grey.
bool IsDarkPalette(const QPalette& palette);

// The dark look on a dark desktop, the light look otherwise.
const ChartColours& ChartColoursFor(const QPalette& palette);
const ChartColours& ChartColoursFor(bool dark);
