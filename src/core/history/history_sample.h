#pragma once

#include "core/evaluation/traffic_outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One successful check as the history keeps it.
struct HistorySample
{
    QDateTime time; // UTC
    QString domain; // HistoryDomain() of the domain field
    QString monthLabel; // the current month's label, as on the page, cut as the chart cuts it
    double traffic = 0; // MB
    double limit = 0; // MB

    bool operator==(const HistorySample&) const = default;
};

using HistorySamples = QList<HistorySample>;

// The domain field as the history files it: as typed, without surrounding blanks, lower case
// (host names do not depend on case, and one account must not get two histories).
QString HistoryDomain(const QString& domainField);

// The sample of a successful check: the page's last row, taken at `time`. An outcome that was
// not evaluated, or holds no row, gives no sample.
std::optional<HistorySample> SampleFromOutcome(
    const TrafficOutcome& outcome, const QString& domainField, const QDateTime& time);
