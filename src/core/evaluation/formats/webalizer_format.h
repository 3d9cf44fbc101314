#pragma once

#include "core/evaluation/formats/statistics_format.h"

// Webalizer's main page (index.html), known by its generator comment. Its first table is the
// summary by month, newest month first: every row of data cells (no heading cell) is a month
// of eleven cells, the first the month, the seventh its total in kB of 1024 bytes; rows with
// heading cells (titles, spacers, the totals) are no months. Only the structure counts, so a
// page in any of Webalizer's languages reads the same.
class WebalizerFormat final : public StatisticsFormat
{
public:
    QString Name() const override { return QStringLiteral("Webalizer"); }
    bool Recognises(const PageBody& page) const override;
    std::optional<PageEvaluation> ReadMonths(const PageBody& page) const override;
};
