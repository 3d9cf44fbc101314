#pragma once

#include "core/evaluation/traffic_row.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the chart shows of the evaluated months. A page may list any number of months with
// labels of any length; the chart's axes lay out every label and shorten the ones that do not
// fit character by character, so what reaches them is bounded here.
struct ChartData
{
    QStringList labels; // unique, at most kMaxChartLabelLength characters to the eye
    QList<float> traffic;
    float limit = 0;
    float top = 1; // the value axis runs from 0 to here
    qsizetype omittedMonths = 0; // the oldest months left out
    QString note; // says in German what was left out; empty when nothing was
};

// Twenty years of months.
inline constexpr qsizetype kMaxChartMonths = 240;
inline constexpr qsizetype kMaxChartLabelLength = 64;

// The label cut to 63 characters and "…" when longer than kMaxChartLabelLength, never inside
// a surrogate pair. The headless check's outputs cut their labels the same way.
QString CutChartLabel(const QString& label);

// The newest kMaxChartMonths rows (oldest first, as given), each label cut to 63 characters and
// "…" when longer than kMaxChartLabelLength, equal labels told apart by zero-width spaces.
// A value that is not finite is drawn as 0.
ChartData ChartDataFromRows(const TrafficRows& rows, float limit);
