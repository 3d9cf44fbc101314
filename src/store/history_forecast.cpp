/*
 * Fills a ForecastInput from the sample, adds stored history when a store is given, and returns
 * the forecast together with its input and both statuses.
 */
#include "store/history_forecast.h"

#include "core/history/month_span.h"
#include "store/history_store.h"

HistoryForecast ForecastWithHistory(
    HistoryStore* store, const HistorySample& sample, const QTimeZone& zone)
{
    HistoryForecast result;
    ForecastInput input;
    input.current = sample.traffic;
    input.monthLabel = sample.monthLabel;
    input.now = sample.time;
    input.zone = zone;
    // With a null store, the samples, read and stored keep the values they were constructed with.
    if (store) {
        const HistoryRead read
            = store->ReadSamples(sample.domain, MonthAround(sample.time, zone).start);
        input.samples = read.samples;
        result.read = read.status;
        result.stored = store->StoreSample(sample);
    }
    result.forecast = ForecastMonthEnd(input);
    result.input = input;
    return result;
}
