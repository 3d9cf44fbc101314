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

// What the window makes of one check beyond the chart and the limit warning.
struct HistoryReview
{
    std::optional<HistorySample> sample; // nothing for a check that failed
    MonthForecast forecast;
    double limit = 0;
    QString line; // ForecastLine, for under the chart's title; empty without a sample
    QString note; // the status line's: LimitPassNote or PageBehindNote, else empty
    bool nearLimit = false; // the current month is above 90 % of the limit (the warning's rule)
    bool overLimit = false; // the current month is above the limit itself
    bool atLimit = false; // at or above the limit: the notification is urgent
    bool forecastOverLimit = false;
    QString historyReport; // the history's first failure in this run, said once
};

struct NotificationRecord
{
    QString historyReport;
};

// The window's history: takes each successful check into the history and makes the forecast
// as the check does (ForecastWithHistory), and remembers the notifications shown. The file is
// opened at the first check, never at start-up; a history that fails costs the check nothing (the
// forecast then goes by the day of the month, and notifications are remembered for this run only).
class HistoryKeeper
{
public:
    // `path` empty: the user's history file. `clock` (UTC) empty: the system clock.
    explicit HistoryKeeper(QString path = QString(), HistoryClock clock = {});
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    HistoryReview Review(const TrafficOutcome& outcome, const QString& domainField);
    // Whether the notification is still to be given: none of its domain, month and condition
    // was shown yet, also across runs.
    bool NotificationDue(const NotificationKey& key);
    // The notification was shown: recorded, so that it is not given again.
    NotificationRecord RecordNotification(const NotificationKey& key);
    // Whether the history file has been touched yet.
    bool Opened() const { return m_store != nullptr; }

private:
    HistoryStore& Store();
    QDateTime Now() const;

    QString m_path;
    HistoryClock m_clock;
    std::unique_ptr<HistoryStore> m_store;
    QSet<QString> m_givenThisRun; // also for a history that cannot record them
};
