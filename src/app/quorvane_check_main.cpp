// quorvane-check: the traffic check for cron and monitoring systems. One run, one line (or a
// JSON object, or Prometheus metrics), and the exit code of the monitoring plugins.

#include "check/check_options.h"
#include "check/check_output.h"
#include "check/check_report.h"
#include "check/check_settings.h"
#include "check/consumer_text.h"
#include "check/traffic_check.h"
#include "core/evaluation/limit_rule.h"
#include "core/program/app_path.h"
#include "core/program/command_line_info.h"

#include <QCoreApplication>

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

CheckResult Check(const CheckOptions& options)
{
    std::optional<QString> environmentPassword;
    if (qEnvironmentVariableIsSet("QUORVANE_PASSWORD"))
        environmentPassword = qEnvironmentVariable("QUORVANE_PASSWORD");
    const LoadedCheckSettings loaded = LoadCheckSettings(options, AppPath(), environmentPassword);
    const CheckSettings& settings = loaded.settings;
    const std::optional<float> limit = settings.limit.isEmpty()
        ? std::nullopt
        : std::optional<float>(LimitFromField(settings.limit));
    if (!loaded.error.isEmpty())
        return {FailedReport(settings.domain, loaded.error, limit), loaded.details};

    const TrafficCheckRun run = RunTrafficCheck(settings, options.timeoutSeconds);
    const QStringList details = loaded.details + run.details;
    if (!run.outcome.evaluated)
        return {FailedReport(settings.domain, run.cause, limit), details};
    return {EvaluatedReport(settings.domain, run.outcome.rows, run.outcome.currentTraffic,
                run.outcome.limit, options.warning, options.critical),
        details};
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
    const CheckResult result = parsed.error.isEmpty()
        ? Check(parsed.options)
        : CheckResult {FailedReport(QString(), parsed.error), {}};
    Print(Formatted(result.report, parsed.options.format));
    if (parsed.options.verbosity > 0)
        PrintDetails(result.details, parsed.options.format);
    return int(result.report.state);
}
