#pragma once

#include "core/history/history_sample.h"

#include <QString>

// The output of --history: the stored samples of one domain, oldest first.

// Plain text: a header line, then one line per sample with the time (UTC, ISO 8601), the
// month's label, its traffic and the limit in MB, separated by tabs.
QString HistoryListingText(const HistorySamples& samples);

// One JSON object on one line: {"version": 1, "domain", "samples": [{"time", "month",
// "megabytes", "limit"}, …], "cause"}; cause is null unless the history could not be read.
QString HistoryListingJson(
    const QString& domain, const HistorySamples& samples, const QString& cause = QString());
