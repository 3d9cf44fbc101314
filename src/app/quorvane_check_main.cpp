// quorvane-check: the traffic check for cron and monitoring systems. One run, one line (or a
// JSON object, or Prometheus metrics), and the exit code of the monitoring plugins.

#include "check/check_options.h"
#include "check/check_output.h"
#include "check/check_report.h"
#include "check/check_settings.h"
#include "check/traffic_check.h"
#include "core/evaluation/limit_rule.h"
#include "core/program/app_path.h"
#include "core/program/program_version.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void Print(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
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

CheckReport Check(const CheckOptions& options)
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
        return FailedReport(settings.domain, loaded.error, limit);

    const TrafficCheckRun run = RunTrafficCheck(settings, options.timeoutSeconds);
    if (!run.outcome.evaluated)
        return FailedReport(settings.domain, run.cause, limit);
    return EvaluatedReport(settings.domain, run.outcome.rows, run.outcome.currentTraffic,
        run.outcome.limit, options.warning, options.critical);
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
        Print(QStringLiteral("quorvane-check ") + ProgramVersionText(kVersionBare)
            + QLatin1Char('\n'));
        return 0;
    }
    const CheckReport report
        = parsed.error.isEmpty() ? Check(parsed.options) : FailedReport(QString(), parsed.error);
    Print(Formatted(report, parsed.options.format));
    return int(report.state);
}
