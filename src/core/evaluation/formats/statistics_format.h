#pragma once

#include "core/evaluation/page_body.h"
#include "core/evaluation/page_evaluation.h"

#include <QString>

#include <optional>

// One kind of statistics page. A format first recognises its pages by their content (never by
// their address), then reads the months; a page it recognises and cannot read fails as a whole,
// whatever other format might make of it.
class StatisticsFormat
{
public:
    virtual ~StatisticsFormat() = default;

    // The format's name in the texts that list the formats tried.
    virtual QString Name() const = 0;
    // Whether the page is one of this format's.
    virtual bool Recognises(const PageBody& page) const = 0;
    // The months, oldest first, with labels as the page writes them, traffic in MB
    // (1,000,000 bytes), and the current month's traffic; nothing when the table is damaged.
    virtual std::optional<PageEvaluation> ReadMonths(const PageBody& page) const = 0;
};
