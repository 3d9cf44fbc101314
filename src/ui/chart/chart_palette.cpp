/*
 * Colours a Qt Charts chart from the palette's colour set: the gradient background, the title, the
 * legend labels and each axis the chart has at the time of the call.
 */
#include "ui/chart/chart_palette.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QPalette>

void ApplyChartPalette(QChart& chart, const QPalette& palette)
{
    const ChartColours& colours = ChartColoursFor(palette);
    QLinearGradient background(0, 0, 0, 1);
    // In object bounding mode 0 and 1 mean the chart's top and bottom, whatever its size.
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, colours.backgroundTop);
    background.setColorAt(1, colours.backgroundBottom);
    chart.setBackgroundBrush(background);
    chart.setTitleBrush(colours.text);
    chart.legend()->setLabelColor(colours.text);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsBrush(colours.text);
        axis->setTitleBrush(colours.text);
        axis->setLinePenColor(colours.axisLine);
        axis->setGridLineColor(colours.grid);
    }
}
