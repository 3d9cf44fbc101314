/*
 * Turns one evaluated check into a history sample, hands it to ForecastWithHistory with the store,
 * which may be null, and gathers German lines for the verbose details along with the forecast
 * fields for the report. BasisDetail explains which basis the forecast used. UseCheckHistory adds
 * the read and store reports, a note of where the sample went and then that basis line. When the
 * outcome yields no sample, the returned value stays empty.
 */
#include "check/check_history.h"

#include "core/history/forecast_text.h"
#include "core/history/history_sample.h"
#include "core/history/month_forecast.h"
#include "store/history_forecast.h"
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
    case ForecastBasis::OtherMonth:
        return PageBehindNote(forecast);
    case ForecastBasis::None:
        break;
    }
    // Reached for ForecastBasis::None and for any basis value the switch does not name.
    return QStringLiteral("Noch keine Prognose: erster Tag des Monats und keine zwei Proben, "
                          "die 12 Stunden auseinanderliegen");
}

} // namespace

CheckHistoryUse UseCheckHistory(HistoryStore* store, const TrafficOutcome& outcome,
    const QString& domainField, const QDateTime& now, const QTimeZone& zone)
{
    CheckHistoryUse use;
    const std::optional<HistorySample> sample = SampleFromOutcome(outcome, domainField, now);
    // Without a sample, ForecastWithHistory is not called, so the details stay empty and the
    // forecast keeps its defaults.
    if (!sample)
        return use;

    const HistoryForecast made = ForecastWithHistory(store, *sample, zone);
    if (store) {
        // The read report comes before the store report, and an empty report adds no line.
        for (const HistoryStatus& status : {made.read, made.stored}) {
            if (!status.report.isEmpty())
                use.details.append(status.report);
        }
        if (made.stored.ok)
            use.details.append(
                QStringLiteral("Probe im Verlauf %1 gespeichert").arg(store->path()));
    } else {
        use.details.append(QStringLiteral("Ohne Verlauf (--no-history): nichts gelesen oder "
                                          "gespeichert"));
    }
    use.details.append(BasisDetail(made.forecast));
    // The total is copied only when a forecast is available; otherwise use.forecast keeps its
    // default.
    if (made.forecast.available())
        use.forecast.total = made.forecast.total;
    if (made.forecast.pageBehind())
        use.forecast.note = PageBehindNote(made.forecast);
    return use;
}
