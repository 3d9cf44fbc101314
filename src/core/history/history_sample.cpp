#include "core/history/history_sample.h"

#include "core/chart/chart_data.h"

QString HistoryDomain(const QString& domainField)
{
    return domainField.trimmed().toLower();
}

std::optional<HistorySample> SampleFromOutcome(
    const TrafficOutcome& outcome, const QString& domainField, const QDateTime& time)
{
    if (!outcome.evaluated || outcome.rows.isEmpty())
        return std::nullopt;
    HistorySample sample;
    sample.time = time.toUTC();
    sample.domain = HistoryDomain(domainField);
    // Bounded as the chart shows it: a page's label of any length must not grow the file.
    sample.monthLabel = CutChartLabel(outcome.rows.constLast().label);
    sample.traffic = double(outcome.currentTraffic);
    sample.limit = double(outcome.limit);
    return sample;
}
