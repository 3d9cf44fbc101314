#pragma once

#include "core/traffic_row.h"

#include <QLocale>
#include <QString>
#include <optional>

// What the statistics page yields: the months, oldest first, and the current month's traffic
// (the first data row on the page).
struct PageEvaluation
{
    TrafficRows rows;
    float currentTraffic = 0;
};

// The chart takes row numbers of 16 bits; longer tables are not evaluated.
inline constexpr qsizetype kMaxTrafficRows = 32767;

// Reads the monthly traffic table out of the statistics page. Nothing when the page is not
// evaluable: the marker "traffic-auswertung" or the table is missing, the table has no data
// row, a data row has no second cell or a traffic beyond single precision (written as
// "1e400", say), or there are more than kMaxTrafficRows data rows.
std::optional<PageEvaluation> EvaluateStatisticsPage(const QString& page);

// The limit field as a number: only "." is a decimal point, no number gives 0. Nothing when
// the number lies beyond single precision: the chart and the warning could not show it.
std::optional<float> LimitFromField(const QString& fieldText);

// True when the traffic lies above 90 % of the limit (the product taken in single precision;
// equality does not count).
bool ExceedsWarningThreshold(float traffic, float limit);

// A single-precision number as the user reads it: shortest form, at most seven significant
// digits, the locale's decimal separator, no group separator.
QString SingleNumberText(float value, const QLocale& locale = QLocale::system());
