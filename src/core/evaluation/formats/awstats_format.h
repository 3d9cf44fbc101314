#pragma once

#include "core/evaluation/formats/statistics_format.h"

// AWStats' main page, known by its generator meta tag. The monthly history follows the anchor
// "month": its table of figures is the first table there without a table inside and with at
// least three rows; the first row heads the columns, the last is the total, every row between
// is a month of the reported year, oldest first, its last cell the bandwidth ("1.89 GB"). The
// page's reported month, "(2026-12)" in its head, is the current month; the months after it
// have had no traffic yet and are left out.
class AwstatsFormat final : public StatisticsFormat
{
public:
    QString Name() const override { return QStringLiteral("AWStats"); }
    bool Recognises(const PageBody& page) const override;
    std::optional<PageEvaluation> ReadMonths(const PageBody& page) const override;
};
