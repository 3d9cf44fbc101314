#include "check/check_output.h"

#include "check/check_report.h"
#include "check/machine_number.h"

namespace {

// Label values escape backslash, double quote and line feed.
QString LabelValue(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QString Metric(
    const QString& name, const QString& help, const QString& labels, const QString& value)
{
    return QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n%1{%3} %4\n")
        .arg(name, help, labels, value);
}

} // namespace

QString PrometheusOutput(const CheckReport& report)
{
    const QString labels = QStringLiteral("domain=\"%1\"").arg(LabelValue(report.domain));
    QString text;
    if (report.evaluated)
        text += Metric(QStringLiteral("quorvane_traffic_megabytes"),
            QStringLiteral("Traffic of the current month in megabytes."), labels,
            MachineNumber(report.currentTraffic));
    if (report.limit)
        text += Metric(QStringLiteral("quorvane_limit_megabytes"),
            QStringLiteral("Monthly traffic limit in megabytes."), labels,
            MachineNumber(*report.limit));
    text += Metric(QStringLiteral("quorvane_check_success"),
        QStringLiteral("1 when the statistics page was fetched and evaluated, else 0."), labels,
        report.evaluated ? QStringLiteral("1") : QStringLiteral("0"));
    return text;
}
