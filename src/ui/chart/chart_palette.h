#pragma once

class QChart;
class QPalette;

// Whether the desktop's palette is a dark one: a window background darker than mid grey.
bool IsDarkPalette(const QPalette& palette);

// Colours the 2D chart to suit the palette: the dark chart look with light text on a dark
// desktop, the light look otherwise. Only colours change; fonts, the limit line's red pen and
// the data stay as they are. Call again after the axes are made anew.
void ApplyChartPalette(QChart& chart, const QPalette& palette);
