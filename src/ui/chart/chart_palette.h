#pragma once

#include "ui/chart/chart_colours.h"

class QChart;
class QPalette;

// Colours the 2D chart to suit the palette: the dark chart look with light text on a dark
// desktop, the light look otherwise. Only colours change; fonts, the limit line's red pen and
// the data stay as they are. Call again after the axes are made anew.
void ApplyChartPalette(QChart& chart, const QPalette& palette);
