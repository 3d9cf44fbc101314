#include "ui/chart/chart_palette.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QPalette>

namespace {

// The colours of the chart library's own light and dark looks, so that the chart reads like
// any other chart on the same desktop.
struct ChartColours
{
    QColor backgroundTop;
    QColor backgroundBottom;
    QColor text;
    QColor axisLine;
    QColor grid;
};

const ChartColours kLight {
    QColor(0xffffff), QColor(0xffffff), QColor(0x404044), QColor(0xd6d6d6), QColor(0xe2e2e2)};
const ChartColours kDark {
    QColor(0x2e303a), QColor(0x121218), QColor(0xffffff), QColor(0x86878c), QColor(0x4a4b52)};

} // namespace

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

void ApplyChartPalette(QChart& chart, const QPalette& palette)
{
    const ChartColours& colours = IsDarkPalette(palette) ? kDark : kLight;
    QLinearGradient background(0, 0, 0, 1);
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
