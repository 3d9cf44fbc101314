// quorvane-check: the traffic check for cron and monitoring systems. One run, one line (or a
// JSON object, or Prometheus metrics), and the exit code of the monitoring plugins.

#include "check/check_history.h"
#include "check/check_keyring.h"
#include "check/check_options.h"
#include "check/check_output.h"
#include "check/check_report.h"
#include "check/check_settings.h"
#include "check/consumer_text.h"
#include "check/history_listing.h"
#include "check/traffic_check.h"
#include "core/evaluation/limit_rule.h"
#include "core/program/app_path.h"
#include "core/program/command_line_info.h"
#include "store/history_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimeZone>

#include <cstdio>

namespace {

void Print(const QString& text, FILE* stream = stdout)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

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

struct CheckResult
{
    CheckReport report;
    QStringList details; // for -v
};

// The moment the check takes as now: the system clock, or QUORVANE_CHECK_NOW (ISO 8601, as
// "2026-12-16T11:00:00Z"), which lets tests and a replay fix the month and its elapsed part.
struct CheckClock
{
    QDateTime now;
    QString error;
};

CheckClock ReadClock()
{
    if (!qEnvironmentVariableIsSet("QUORVANE_CHECK_NOW"))
        return {QDateTime::currentDateTimeUtc(), {}};
    const QDateTime now
        = QDateTime::fromString(qEnvironmentVariable("QUORVANE_CHECK_NOW"), Qt::ISODateWithMs);
    if (!now.isValid())
        return {{},
            QStringLiteral("QUORVANE_CHECK_NOW ist keine Zeit nach ISO 8601 wie "
                           "2026-12-16T11:00:00Z.")};
    return {now.toUTC(), {}};
}

CheckResult Check(const CheckOptions& options, const QDateTime& now)
{
    std::optional<QString> environmentPassword;
    if (qEnvironmentVariableIsSet("QUORVANE_PASSWORD"))
        environmentPassword = qEnvironmentVariable("QUORVANE_PASSWORD");
    const LoadedCheckSettings loaded
        = LoadCheckSettings(options, AppPath(), environmentPassword, ReadSessionPassword);
    const CheckSettings& settings = loaded.settings;
    const std::optional<float> limit = settings.limit.isEmpty()
        ? std::nullopt
        : std::optional<float>(LimitFromField(settings.limit));
    if (!loaded.error.isEmpty())
        return {FailedReport(settings.domain, loaded.error, limit), loaded.details};

    const TrafficCheckRun run = RunTrafficCheck(settings, options.timeoutSeconds);
    QStringList details = loaded.details + run.details;
    if (!run.outcome.evaluated)
        return {FailedReport(settings.domain, run.cause, limit), details};
    CheckReport report = EvaluatedReport(settings.domain, run.outcome.rows,
        run.outcome.currentTraffic, run.outcome.limit, options.warning, options.critical);

    // Only a check that found figures touches the history; its clock is the check's.
    std::optional<HistoryStore> store;
    if (!options.noHistory)
        store.emplace(HistoryFilePath(), [now] { return now; });
    const CheckHistoryUse history = UseCheckHistory(
        store ? &*store : nullptr, run.outcome, settings.domain, now, QTimeZone::systemTimeZone());
    ApplyForecast(report, history.forecast, options.forecastWarning, options.forecastCritical);
    return {report, details + history.details};
}

// --history: the samples of the domain, or why there are none. Exit 0 when the history could
// be read (an empty one too), 3 when not.
int PrintHistory(const CheckOptions& options, const QDateTime& now)
{
    const bool json = options.format == CheckOutputFormat::Json;
    const auto failed = [json](const QString& domain, const QString& cause) {
        if (json)
            Print(HistoryListingJson(domain, {}, cause));
        else
            Print(ConsumerText(cause) + QLatin1Char('\n'), stderr);
        return int(CheckState::Unknown);
    };
    const LoadedHistoryDomain loaded = LoadHistoryDomain(options, AppPath());
    if (!loaded.error.isEmpty())
        return failed(loaded.domain, loaded.error);
    const QString domain = HistoryDomain(loaded.domain);

    HistoryRead read;
    read.status.ok = true;
    // Looking at a history that was never written creates none.
    const QString path = HistoryFilePath();
    if (QFileInfo::exists(path)) {
        HistoryStore store(
            path, [now] { return now; }, HistoryAccess::ReadOnly);
        read = store.ReadSamples(domain);
    }
    if (!read.status.ok)
        return failed(domain,
            read.status.report.isEmpty() ? QStringLiteral("Verlauf konnte nicht gelesen werden.")
                                         : read.status.report);
    if (!read.status.report.isEmpty())
        Print(ConsumerText(read.status.report) + QLatin1Char('\n'), stderr);
    if (json) {
        Print(HistoryListingJson(domain, read.samples));
    } else {
        if (read.samples.isEmpty())
            Print(QStringLiteral("Keine Proben im Verlauf für %1 (%2).\n")
                      .arg(ConsumerText(domain), path),
                stderr);
        Print(HistoryListingText(read.samples));
    }
    return int(CheckState::Ok);
}

// The details of -v: after the status line as the plugin's long output (lines without "|",
// which would start performance data), and on standard error beside JSON and Prometheus,
// whose consumers read standard output whole.
void PrintDetails(const QStringList& details, CheckOutputFormat format)
{
    QString text;
    for (const QString& detail : details)
        text
            += ConsumerText(detail).replace(QLatin1Char('|'), QLatin1Char('/')) + QLatin1Char('\n');
    Print(text, format == CheckOutputFormat::Plugin ? stdout : stderr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ParsedCheckOptions parsed = ParseCheckOptions(app.arguments().mid(1));
    if (parsed.error.isEmpty() && parsed.options.help) {
        Print(CheckHelpText());
        return 0;
    }
    if (parsed.error.isEmpty() && parsed.options.version) {
        Print(VersionText());
        return 0;
    }
    const CheckClock clock = ReadClock();
    QString error = parsed.error.isEmpty() ? clock.error : parsed.error;
    if (error.isEmpty() && parsed.options.history)
        return PrintHistory(parsed.options, clock.now);
    const CheckResult result = error.isEmpty() ? Check(parsed.options, clock.now)
                                               : CheckResult {FailedReport(QString(), error), {}};
    Print(Formatted(result.report, parsed.options.format));
    if (parsed.options.verbosity > 0)
        PrintDetails(result.details, parsed.options.format);
    return int(result.report.state);
}
