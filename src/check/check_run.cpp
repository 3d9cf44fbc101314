/*
 * Runs the headless check from settings to exit code, and lists the stored history. CheckTraffic
 * loads the settings, queries the traffic, builds the report, lets the history store take the
 * sample and applies the forecast. Report then writes the report in the chosen format, adds the -v
 * details and returns the state as the exit code. RefuseCheck sends an error through that same
 * Report as an UNKNOWN report. RunHistoryListing opens the history read-only. Every write goes
 * through a CheckConsole, so tests collect strings where the program writes to standard output and
 * standard error.
 */
#include "check/check_run.h"

#include "check/check_history.h"
#include "check/check_keyring.h"
#include "check/check_output.h"
#include "check/check_settings.h"
#include "check/consumer_text.h"
#include "check/history_listing.h"
#include "check/traffic_check.h"
#include "core/evaluation/limit_rule.h"
#include "core/program/app_path.h"
#include "store/history_store.h"

#include <QFileInfo>
#include <QTimeZone>

#include <cstdio>

namespace {

// Encodes as UTF-8 and flushes after each write, so text on standard output and standard error
// appears in the order it was written.
void Write(const QString& text, FILE* stream)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Plugin, and any value outside the listed ones, falls through to PluginOutput.
QString Formatted(const CheckReport& report, CheckOutputFormat format)
{
    switch (format) {
    case CheckOutputFormat::Json:
        return JsonOutput(report);
    case CheckOutputFormat::Prometheus:
        return PrometheusOutput(report);
    case CheckOutputFormat::Plugin:
        break;
    }
    return PluginOutput(report);
}

// The details of -v: after the status line as the plugin's long output (lines without "|",
// which would start performance data), and on standard error beside JSON and Prometheus,
// whose consumers read standard output whole.
void PrintDetails(const QStringList& details, CheckOutputFormat format, const CheckConsole& console)
{
    // Each detail passes through ConsumerText and gets its "|" replaced, so "a|b" becomes "a/b";
    // every detail ends with a newline.
    QString text;
    for (const QString& detail : details)
        text
            += ConsumerText(detail).replace(QLatin1Char('|'), QLatin1Char('/')) + QLatin1Char('\n');
    (format == CheckOutputFormat::Plugin ? console.out : console.err)(text);
}

struct CheckResult
{
    CheckReport report;
    QStringList details; // for -v
};

// One check: the settings, the query, the history and the forecast, as a report.
CheckResult CheckTraffic(const CheckOptions& options, const QDateTime& now)
{
    // A variable that is set but empty still gives a value here; LoadCheckSettings treats an empty
    // password as none.
    std::optional<QString> environmentPassword;
    if (qEnvironmentVariableIsSet("QUORVANE_PASSWORD"))
        environmentPassword = qEnvironmentVariable("QUORVANE_PASSWORD");
    const LoadedCheckSettings loaded
        = LoadCheckSettings(options, AppPath(), environmentPassword, ReadSessionPassword);
    const CheckSettings& settings = loaded.settings;
    // The one place the check reads its limit; an empty one is unknown to a failure's report.
    const std::optional<float> limit = LimitFromField(settings.limit);
    // Example: an empty limit field gives nullopt here, whatever LimitFromField returned, while
    // limit itself still goes to RunTrafficCheck.
    const std::optional<float> knownLimit = settings.limit.isEmpty() ? std::nullopt : limit;
    // The loading details are kept even on failure, so -v still tells where the settings came
    // from.
    if (!loaded.error.isEmpty())
        return {FailedReport(settings.domain, loaded.error, knownLimit), loaded.details};

    const TrafficCheckRun run = RunTrafficCheck(settings, limit, options.timeoutSeconds);
    QStringList details = loaded.details + run.details;
    // A failed query keeps the details of both loading and running.
    if (!run.outcome.evaluated)
        return {FailedReport(settings.domain, run.cause, knownLimit), details};
    // The limit used is the one in the outcome, not the one read from the field.
    CheckReport report = EvaluatedReport(settings.domain, run.outcome.rows,
        run.outcome.currentTraffic, run.outcome.limit, options.warning, options.critical);

    // Only a check that found figures touches the history; its clock is the check's.
    std::optional<HistoryStore> store;
    // The store's clock returns the captured now, so stored times follow the check's clock,
    // QUORVANE_CHECK_NOW included. With noHistory the store is never opened and UseCheckHistory
    // gets nullptr.
    if (!options.noHistory)
        store.emplace(HistoryFilePath(), [now] { return now; });
    const CheckHistoryUse history = UseCheckHistory(
        store ? &*store : nullptr, run.outcome, settings.domain, now, QTimeZone::systemTimeZone());
    // Forecast thresholds that were not given leave those ranges unset, so they cannot raise the
    // state.
    ApplyForecast(report, history.forecast, options.forecastWarning, options.forecastCritical);
    return {report, details + history.details};
}

int Report(const CheckResult& result, const CheckOptions& options, const CheckConsole& console)
{
    // The report is written first, so the details can follow the status line as the plugin's long
    // output.
    console.out(Formatted(result.report, options.format));
    if (options.verbosity > 0)
        PrintDetails(result.details, options.format, console);
    // The exit code is the integer value of the CheckState.
    return int(result.report.state);
}

} // namespace

CheckConsole StandardConsole()
{
    return {[](const QString& text) { Write(text, stdout); },
        [](const QString& text) { Write(text, stderr); }};
}

CheckClock ReadCheckClock()
{
    // When the variable is unset, the system clock is taken in UTC and the error stays empty.
    if (!qEnvironmentVariableIsSet("QUORVANE_CHECK_NOW"))
        return {QDateTime::currentDateTimeUtc(), {}};
    const QDateTime now
        = QDateTime::fromString(qEnvironmentVariable("QUORVANE_CHECK_NOW"), Qt::ISODateWithMs);
    // An unparsable value leaves now invalid, and the error names the expected form.
    if (!now.isValid())
        return {{},
            QStringLiteral("QUORVANE_CHECK_NOW ist keine Zeit nach ISO 8601 wie "
                           "2026-12-16T11:00:00Z.")};
    // Converted to UTC, so a time given with an offset stands for the same instant.
    return {now.toUTC(), {}};
}

int RunCheck(const CheckOptions& options, const QDateTime& now, const CheckConsole& console)
{
    return Report(CheckTraffic(options, now), options, console);
}

int RefuseCheck(const QString& error, const CheckOptions& options, const CheckConsole& console)
{
    // The report has no domain and no details, since nothing was loaded.
    return Report({FailedReport(QString(), error), {}}, options, console);
}

int RunHistoryListing(
    const CheckOptions& options, const QDateTime& now, const CheckConsole& console)
{
    const bool json = options.format == CheckOutputFormat::Json;
    // JSON consumers get a JSON document carrying the cause on standard output; the others get the
    // cause on standard error. Both return UNKNOWN's value.
    const auto failed = [json, &console](const QString& domain, const QString& cause) {
        if (json)
            console.out(HistoryListingJson(domain, {}, cause));
        else
            console.err(ConsumerText(cause) + QLatin1Char('\n'));
        return int(CheckState::Unknown);
    };
    const LoadedHistoryDomain loaded = LoadHistoryDomain(options, AppPath());
    if (!loaded.error.isEmpty())
        return failed(loaded.domain, loaded.error);
    // The samples are read, and errors reported, under HistoryDomain's form of the domain.
    const QString domain = HistoryDomain(loaded.domain);

    HistoryRead read;
    // When no file exists, this empty successful read stands for the history, so the listing is
    // empty and the exit is OK.
    read.status.ok = true;
    // Looking at a history that was never written creates none.
    const QString path = HistoryFilePath();
    if (QFileInfo::exists(path)) {
        HistoryStore store(
            path, [now] { return now; }, HistoryAccess::ReadOnly);
        read = store.ReadSamples(domain);
    }
    // A failed read with an empty report falls back to a general message.
    if (!read.status.ok)
        return failed(domain,
            read.status.report.isEmpty() ? QStringLiteral("Verlauf konnte nicht gelesen werden.")
                                         : read.status.report);
    // A read that succeeded may still carry a report; it goes to standard error so that standard
    // output holds only the listing.
    if (!read.status.report.isEmpty())
        console.err(ConsumerText(read.status.report) + QLatin1Char('\n'));
    if (json) {
        console.out(HistoryListingJson(domain, read.samples));
    } else {
        // An empty listing gets a note on standard error naming the domain and the path, and the
        // (empty) text listing is still written.
        if (read.samples.isEmpty())
            console.err(QStringLiteral("Keine Proben im Verlauf für %1 (%2).\n")
                            .arg(ConsumerText(domain), path));
        console.out(HistoryListingText(read.samples));
    }
    return int(CheckState::Ok);
}
