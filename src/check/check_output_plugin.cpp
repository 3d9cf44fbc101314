#include "check/check_output.h"

#include "check/check_report.h"
#include "check/machine_number.h"

namespace {

// The status text is one line, and "|" would start the performance data.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    return text;
}

} // namespace

double RoundedPercent(double percent)
{
    return std::round(percent * 10.0) / 10.0;
}

QString PluginOutput(const CheckReport& report)
{
    QString line
        = QStringLiteral("QUORVANE ") + CheckStateName(report.state) + QStringLiteral(" - ");
    if (!report.evaluated)
        return line + OneLine(report.cause) + QLatin1Char('\n');

    const QString limit = MachineNumber(report.limit.value_or(0));
    QString text = report.CurrentLabel() + QStringLiteral(": ")
        + MachineNumber(report.currentTraffic) + QStringLiteral(" MB of ") + limit
        + QStringLiteral(" MB");
    if (const std::optional<double> percent = report.Percent())
        text += QStringLiteral(" (") + QString::number(RoundedPercent(*percent), 'f', 1)
            + QStringLiteral(" %)");
    return line + OneLine(text) + QStringLiteral(" | traffic=")
        + MachineNumber(report.currentTraffic) + QStringLiteral("MB;")
        + MachineNumber(report.warningMegabytes) + QLatin1Char(';')
        + MachineNumber(report.criticalMegabytes) + QStringLiteral(";0 limit=") + limit
        + QStringLiteral("MB\n");
}
