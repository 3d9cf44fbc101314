#include "check/check_output.h"

#include "check/check_report.h"
#include "check/consumer_text.h"
#include "check/machine_number.h"

namespace {

// The status text is one line, and "|" would start the performance data.
QString OneLine(const QString& text)
{
    QString line = ConsumerText(text);
    line.replace(QLatin1Char('|'), QLatin1Char('/'));
    return line;
}

} // namespace

QString PluginOutput(const CheckReport& report)
{
    QString line
        = QStringLiteral("QUORVANE ") + CheckStateName(report.state) + QStringLiteral(" - ");
    if (!report.evaluated)
        return line + OneLine(report.cause) + QLatin1Char('\n');

    const QString limit = MachineNumber(report.limit.value_or(0));
    QString text = ConsumerLabel(report.CurrentLabel()) + QStringLiteral(": ")
        + MachineNumber(report.currentTraffic) + QStringLiteral(" MB of ") + limit
        + QStringLiteral(" MB");
    if (report.percent)
        text += QStringLiteral(" (") + report.percent->Text() + QStringLiteral(" %)");
    return line + OneLine(text) + QStringLiteral(" | traffic=")
        + MachineNumber(report.currentTraffic) + QStringLiteral("MB;") + RangeText(report.warning)
        + QLatin1Char(';') + RangeText(report.critical) + QStringLiteral(";0 limit=") + limit
        + QStringLiteral("MB\n");
}
