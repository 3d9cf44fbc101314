#pragma once

#include "core/history/history_sample.h"
#include "core/history/month_forecast.h"
#include "store/history_status.h"

#include <QTimeZone>

class HistoryStore;

// One check taken into the history and the forecast made from it.
struct HistoryForecast
{
    MonthForecast forecast;
    ForecastInput input; // what the forecast was made from: this month's samples as read
    HistoryStatus read; // not ok, no report, without a store
    HistoryStatus stored;
};

// The one order the window and the check follow: this month's samples of the sample's domain
// are read, then the sample is stored, and the forecast is made from what was read with the
// sample's figure as the value at its time. Read first, because a store replaces an earlier
// sample of the same ten-minute slot, and the sample read back would count twice. Without a
// store (the check's --no-history) the forecast has the sample alone.
HistoryForecast ForecastWithHistory(HistoryStore* store, const HistorySample& sample,
    const QTimeZone& zone = QTimeZone::systemTimeZone());
