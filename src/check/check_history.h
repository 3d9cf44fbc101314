#pragma once

#include "core/evaluation/traffic_outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

class HistoryStore;

// What the history gives one evaluated check.
struct CheckHistoryUse
{
    std::optional<double> forecast; // MB at the month's last second
    QStringList details; // for -v
};

// Reads this month's samples of the domain, works out the month-end forecast from them and
// stores the check as one more sample. Without a store (--no-history) nothing is read or
// written and the forecast comes from the day of the month alone. Whatever the history file
// does, the check goes on: a failure only becomes a line of the details.
CheckHistoryUse UseCheckHistory(HistoryStore* store, const TrafficOutcome& outcome,
    const QString& domainField, const QDateTime& now, const QTimeZone& zone);
