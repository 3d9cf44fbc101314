#pragma once

#include "check/check_report.h"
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
    CheckForecast forecast;
    QStringList details; // for -v
};

// Reads this month's samples of the domain, stores the check as one more sample and works out
// the month-end forecast from what was read (ForecastWithHistory, as the window does). Without a
// store (--no-history) nothing is read or written and the forecast comes from the day of the month
// alone. Whatever the history file does, the check goes on: a failure only becomes a line of the
// details.
CheckHistoryUse UseCheckHistory(HistoryStore* store, const TrafficOutcome& outcome,
    const QString& domainField, const QDateTime& now, const QTimeZone& zone);
