#include "ui/monitor/history_keeper.h"

#include "core/evaluation/limit_rule.h"
#include "core/history/forecast_text.h"
#include "core/history/month_span.h"
#include "store/history_file_path.h"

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
    if (!review.sample)
        return review;
    const HistorySample& sample = *review.sample;
    review.limit = sample.limit;

    const HistoryStatus stored = Store().StoreSample(sample);
    const HistoryRead read = Store().ReadSamples(sample.domain, MonthAround(now).start);
    review.historyReport = !stored.report.isEmpty() ? stored.report : read.status.report;

    ForecastInput input;
    input.current = sample.traffic;
    input.monthLabel = sample.monthLabel;
    input.samples = read.samples;
    input.now = now;
    review.forecast = ForecastMonthEnd(input);
    review.line = ForecastLine(review.forecast, review.limit);
    if (const std::optional<QDate> day = ForecastPassesLimitOn(review.forecast, review.limit)) {
        review.forecastOverLimit = true;
        review.passNote = LimitPassNote(*day);
    }
    review.nearLimit = ExceedsWarningThreshold(outcome.currentTraffic, outcome.limit);
    return review;
}

NotificationDecision HistoryKeeper::ClaimNotification(const NotificationKey& key)
{
    NotificationDecision decision;
    const NotificationClaim claim = Store().ClaimNotification(key);
    decision.historyReport = claim.status.report;
    if (claim.status.ok) {
        decision.give = claim.first;
        return decision;
    }
    // Without the file a warning must still come, though then once per run only.
    const QString name
        = key.domain + QLatin1Char('\n') + key.month + NotificationConditionName(key.condition);
    decision.give = !m_givenThisRun.contains(name);
    m_givenThisRun.insert(name);
    return decision;
}
