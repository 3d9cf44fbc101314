#pragma once

#include "core/evaluation/traffic_outcome.h"
#include "core/history/history_sample.h"
#include "core/history/month_forecast.h"
#include "core/history/notification_key.h"
#include "store/history_store.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

// What the window makes of one check beyond the chart and the 90 % warning.
struct HistoryReview
{
    std::optional<HistorySample> sample; // nothing for a check that failed
    MonthForecast forecast;
    double limit = 0;
    QString line; // ForecastLine, for under the chart's title; empty without a sample
    QString passNote; // LimitPassNote when the forecast passes the limit, else empty
    bool nearLimit = false; // the current month is above 90 % of the limit (the warning's rule)
    bool forecastOverLimit = false;
    QString historyReport; // the history's first failure in this run, said once
};

struct NotificationDecision
{
    bool give = false;
    QString historyReport;
};

// The window's history: stores each successful check, reads the month back for the forecast
// and remembers the notifications given. The file is opened at the first check, never at
// start-up; a history that fails costs the check nothing (the forecast then goes by the day of
// the month, and notifications are remembered for this run only).
class HistoryKeeper
{
public:
    // `path` empty: the user's history file. `clock` (UTC) empty: the system clock.
    explicit HistoryKeeper(QString path = QString(), HistoryClock clock = {});
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    HistoryReview Review(const TrafficOutcome& outcome, const QString& domainField);
    // Whether the notification is to be given now: the first of its domain, month and
    // condition, also across runs and programs.
    NotificationDecision ClaimNotification(const NotificationKey& key);
    // Whether the history file has been touched yet.
    bool Opened() const { return m_store != nullptr; }

private:
    HistoryStore& Store();
    QDateTime Now() const;

    QString m_path;
    HistoryClock m_clock;
    std::unique_ptr<HistoryStore> m_store;
    QSet<QString> m_givenThisRun; // for a history that cannot record them
};
