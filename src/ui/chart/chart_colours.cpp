/*
 * Chooses one of two fixed colour sets, light or dark, by how light the desktop palette's window
 * colour is.
 */
#include "ui/chart/chart_colours.h"

#include <QPalette>

namespace {

// The chart library's own light and dark looks.
const ChartColours kLight {QColor(0xffffff), QColor(0xffffff), QColor(0x404044), QColor(0xd6d6d6),
    QColor(0xe2e2e2), kChartTrafficColour.darker(140)};
const ChartColours kDark {QColor(0x2e303a), QColor(0x121218), QColor(0xffffff), QColor(0x86878c),
    QColor(0x4a4b52), kChartTrafficColour.lighter(160)};

} // namespace

bool IsDarkPalette(const QPalette& palette)
{
    // QColor lightness runs from 0 to 255; lightness 127 counts as dark, 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

const ChartColours& ChartColoursFor(const QPalette& palette)
{
    return ChartColoursFor(IsDarkPalette(palette));
}

const ChartColours& ChartColoursFor(bool dark)
{
    return dark ? kDark : kLight;
}
