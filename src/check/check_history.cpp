#include "check/check_history.h"

#include "core/history/history_sample.h"
#include "core/history/month_forecast.h"
#include "core/history/month_span.h"
#include "store/history_store.h"

namespace {

QString BasisDetail(const MonthForecast& forecast)
{
    switch (forecast.basis) {
    case ForecastBasis::Samples:
        return QStringLiteral("Prognose für das Monatsende aus den Proben dieses Monats "
                              "(Gerade durch die Werte): %1 MB")
            .arg(forecast.total, 0, 'f', 2);
    case ForecastBasis::DayOfMonth:
        return QStringLiteral("Prognose für das Monatsende aus dem Tag des Monats (Traffic "
                              "geteilt durch den vergangenen Teil des Monats): %1 MB")
            .arg(forecast.total, 0, 'f', 2);
    case ForecastBasis::None:
        break;
    }
    return QStringLiteral("Noch keine Prognose: erster Tag des Monats und keine zwei Proben, "
                          "die 12 Stunden auseinanderliegen");
}

} // namespace

CheckHistoryUse UseCheckHistory(HistoryStore* store, const TrafficOutcome& outcome,
    const QString& domainField, const QDateTime& now, const QTimeZone& zone)
{
    CheckHistoryUse use;
    const std::optional<HistorySample> sample = SampleFromOutcome(outcome, domainField, now);
    if (!sample)
        return use;

    ForecastInput input;
    input.current = sample->traffic;
    input.monthLabel = sample->monthLabel;
    input.now = now;
    input.zone = zone;
    if (store) {
        // Read before the new sample goes in: the forecast takes the current value as the
        // sample at now itself.
        const HistoryRead read = store->ReadSamples(sample->domain, MonthAround(now, zone).start);
        input.samples = read.samples;
        if (!read.status.report.isEmpty())
            use.details.append(read.status.report);
        const HistoryStatus stored = store->StoreSample(*sample);
        if (!stored.report.isEmpty())
            use.details.append(stored.report);
        if (stored.ok)
            use.details.append(
                QStringLiteral("Probe im Verlauf %1 gespeichert").arg(store->path()));
    } else {
        use.details.append(QStringLiteral("Ohne Verlauf (--no-history): nichts gelesen oder "
                                          "gespeichert"));
    }
    const MonthForecast forecast = ForecastMonthEnd(input);
    use.details.append(BasisDetail(forecast));
    if (forecast.available())
        use.forecast = forecast.total;
    return use;
}
