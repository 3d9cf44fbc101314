/*
 * Formats a report as the monitoring-plugin status line: the state, a readable text, and after "|"
 * the performance data for traffic, limit and, when present, the forecast. An unevaluated report
 * gives only its cause, with no performance data. The text part passes through OneLine, so it can
 * neither break the line nor start the performance data early.
 */
#include "check/check_output.h"

#include "check/check_report.h"
#include "check/consumer_text.h"
#include "core/text/number_text.h"

namespace {

// The status text is one line, and "|" would start the performance data.
QString OneLine(const QString& text)
{
    QString line = ConsumerText(text);
    // "a|b" becomes "a/b".
    line.replace(QLatin1Char('|'), QLatin1Char('/'));
    return line;
}

// An absent range is an empty field of the performance data.
QString OptionalRangeText(const std::optional<MegabyteRange>& range)
{
    return range ? RangeText(*range) : QString();
}

} // namespace

QString PluginOutput(const CheckReport& report)
{
    QString line
        = QStringLiteral("QUORVANE ") + CheckStateName(report.state) + QStringLiteral(" - ");
    if (!report.evaluated)
        return line + OneLine(report.cause) + QLatin1Char('\n');

    // A missing limit is printed as 0.
    const QString limit = MachineNumber(report.limit.value_or(0));
    QString text = ConsumerLabel(report.CurrentLabel()) + QStringLiteral(": ")
        + MachineNumber(report.currentTraffic) + QStringLiteral(" MB of ") + limit
        + QStringLiteral(" MB");
    if (report.percent)
        text += QStringLiteral(" (") + report.percent->Text() + QStringLiteral(" %)");
    // Where the forecast may decide the state, the line says what it is.
    const bool forecastRanges = report.forecastWarning || report.forecastCritical;
    // The readable text shows the forecast only when a forecast threshold is set; the performance
    // data carries it whenever it exists.
    if (report.forecast && forecastRanges)
        text += QStringLiteral(", forecast ") + MachineNumber(*report.forecast)
            + QStringLiteral(" MB");
    if (!report.forecastNote.isEmpty())
        text += QStringLiteral(", ") + report.forecastNote;
    // Each field is label=value;warning;critical;minimum, with minimum 0. The limit carries only
    // its value.
    QString performance = QStringLiteral("traffic=") + MachineNumber(report.currentTraffic)
        + QStringLiteral("MB;") + RangeText(report.warning) + QLatin1Char(';')
        + RangeText(report.critical) + QStringLiteral(";0 limit=") + limit + QStringLiteral("MB");
    if (report.forecast) {
        // An unset forecast range leaves its field empty, as in "forecast=1400MB;;;0".
        performance += QStringLiteral(" forecast=") + MachineNumber(*report.forecast)
            + QStringLiteral("MB;") + OptionalRangeText(report.forecastWarning) + QLatin1Char(';')
            + OptionalRangeText(report.forecastCritical) + QStringLiteral(";0");
    }
    return line + OneLine(text) + QStringLiteral(" | ") + performance + QLatin1Char('\n');
}
