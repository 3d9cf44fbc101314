#pragma once

#include "core/evaluation/formats/statistics_format.h"

#include <QList>
#include <QString>

#include <optional>

// The formats in the order they are tried: the generated pages by what their heads say, then
// the original page, which needs no more than its marker and table.
const QList<const StatisticsFormat*>& StatisticsFormats();

// What the formats made of a page: the months, or which format recognised the page and could
// not read it (empty when none did).
struct FormatReading
{
    std::optional<PageEvaluation> evaluation;
    QString damagedFormat;
};

FormatReading ReadStatisticsPage(const PageBody& page);

// "Traffic-Auswertung, Webalizer, AWStats": the formats tried on a page that none recognised.
QString FormatsTried();
