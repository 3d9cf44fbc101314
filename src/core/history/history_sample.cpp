#include "core/history/history_sample.h"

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
    sample.monthLabel = outcome.rows.constLast().label;
    sample.traffic = double(outcome.currentTraffic);
    sample.limit = double(outcome.limit);
    return sample;
}
