#pragma once

#include "core/evaluation/traffic_row.h"

#include <QByteArray>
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

enum class PageCharset;
// The same for a body that ChoosePageCharset finds in UTF-8 or Windows-1252 (not Other),
// read in its bytes: EvaluateStatisticsPage(DecodePageBytes(body)) without the text's copy,
// which takes twice the body's size.
std::optional<PageEvaluation> EvaluateStatisticsPageBytes(
    const QByteArray& body, PageCharset charset);
