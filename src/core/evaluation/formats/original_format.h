#pragma once

#include "core/evaluation/formats/statistics_format.h"

// The page with the marker "traffic-auswertung", read by EvaluatePageBody exactly as ever.
// It recognises every page: whether the marker and table are there is its reading's say.
class OriginalFormat final : public StatisticsFormat
{
public:
    QString Name() const override { return QStringLiteral("Traffic-Auswertung"); }
    bool Recognises(const PageBody&) const override { return true; }
    std::optional<PageEvaluation> ReadMonths(const PageBody& page) const override
    {
        return EvaluatePageBody(page);
    }
};
