/*
 * Turns each evaluated check into a history sample, stores it and builds the window's review from
 * the forecast. The store is created on first use by Store(), so start-up never opens the file.
 * NotificationDue and RecordNotification consult both the store and a per-run set, which keeps a
 * notification from repeating within a run even when the file fails.
 */
#include "ui/monitor/history_keeper.h"

#include "core/evaluation/limit_rule.h"
#include "core/history/forecast_text.h"
#include "store/history_file_path.h"
#include "store/history_forecast.h"

HistoryKeeper::HistoryKeeper(QString path, HistoryClock clock)
    : m_path(std::move(path))
    , m_clock(std::move(clock))
{ }

HistoryKeeper::~HistoryKeeper() = default;

HistoryStore& HistoryKeeper::Store()
{
    if (!m_store)
        m_store = std::make_unique<HistoryStore>(
            m_path.isEmpty() ? HistoryFilePath() : m_path, m_clock);
    return *m_store;
}

QDateTime HistoryKeeper::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

HistoryReview HistoryKeeper::Review(const TrafficOutcome& outcome, const QString& domainField)
{
    HistoryReview review;
    const QDateTime now = Now();
    review.sample = SampleFromOutcome(outcome, domainField, now);
    // A check that gives no sample returns the review with its defaults: no sample, no forecast
    // and an empty line.
    if (!review.sample)
        return review;
    const HistorySample& sample = *review.sample;
    review.limit = sample.limit;

    const HistoryForecast made = ForecastWithHistory(&Store(), sample);
    const ForecastInput& input = made.input;
    // Only one report is passed on: the read's, else the store's.
    review.historyReport = !made.read.report.isEmpty() ? made.read.report : made.stored.report;
    review.forecast = made.forecast;
    review.line = ForecastLine(review.forecast, review.limit);
    // The note is set in order, each one overwriting the last: limit pass, then exceeded since,
    // then page behind.
    if (const std::optional<QDate> day = ForecastPassesLimitOn(review.forecast, review.limit)) {
        review.forecastOverLimit = true;
        review.note = LimitPassNote(*day);
    }
    if (const std::optional<QDate> since = LimitExceededSince(input, review.limit)) {
        review.overLimit = true;
        review.note = LimitExceededNote(*since);
    }
    review.atLimit = review.limit > 0 && sample.traffic >= review.limit;
    if (review.forecast.pageBehind())
        review.note = PageBehindNote(review.forecast);
    // nearLimit goes by the outcome's figures, not the sample's.
    review.nearLimit = ExceedsWarningThreshold(outcome.currentTraffic, outcome.limit);
    return review;
}

bool HistoryKeeper::NotificationDue(const NotificationKey& key)
{
    return !m_givenThisRun.contains(NotificationKeyText(key)) && !Store().NotificationGiven(key);
}

NotificationRecord HistoryKeeper::RecordNotification(const NotificationKey& key)
{
    // Without the file a warning is still given, though then once per run only.
    m_givenThisRun.insert(NotificationKeyText(key));
    return {Store().ClaimNotification(key).status.report};
}
