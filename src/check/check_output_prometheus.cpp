/*
 * Writes the report as gauges for node_exporter's textfile collector, each with HELP and TYPE
 * lines and a domain label. It also provides BytesText, which turns megabytes into an exact
 * decimal byte count by moving the decimal point in the text rather than by multiplying the float.
 * Traffic and forecast are written only for an evaluated report, the limit whenever it is known,
 * and quorvane_check_success in every case.
 */
#include "check/check_output.h"

#include "check/check_report.h"
#include "check/consumer_text.h"
#include "core/text/number_text.h"

namespace {

// A count of decimal places, not of bytes.
constexpr int kBytesPerMegabyte = 6; // decimal places: 1 MB = 1,000,000 bytes

// Label values escape backslash, double quote and line feed; ConsumerText leaves no line feed.
QString LabelValue(const QString& text)
{
    QString escaped;
    // The text a"b\c becomes a\"b\\c.
    for (const QChar c : ConsumerText(text)) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QStringLiteral("\\\"");
        else
            escaped += c;
    }
    return escaped;
}

QString Metric(
    const QString& name, const QString& help, const QString& labels, const QString& value)
{
    // The multi-argument arg fills %1 to %4 in one pass, so a percent sign inside help or labels
    // is not substituted again.
    return QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n%1{%3} %4\n")
        .arg(name, help, labels, value);
}

} // namespace

QString BytesText(float megabytes)
{
    const QString number = MachineNumber(megabytes);
    QString digits = number;
    // For 1234.56: digits become "123456" and point 4 becomes 10, padding gives "1234560000", and
    // the fraction is empty.
    qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = number.size();
    else
        digits.remove(point, 1);
    point += kBytesPerMegabyte;
    while (digits.size() < point)
        digits += QLatin1Char('0');
    QString whole = digits.left(point);
    QString fraction = digits.mid(point);
    // For 0.5, digits "05" are padded to "0500000" and the leading zero is dropped, leaving
    // "500000".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // A fraction remains only when the text has more than six decimals; its trailing zeros are
    // cut.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

QString PrometheusOutput(const CheckReport& report)
{
    const QString labels = QStringLiteral("domain=\"%1\"").arg(LabelValue(report.domain));
    QString text;
    if (report.evaluated)
        text += Metric(QStringLiteral("quorvane_traffic_bytes"),
            QStringLiteral("Traffic of the current month in bytes (1 MB = 1000000 bytes)."), labels,
            BytesText(report.currentTraffic));
    if (report.evaluated && report.forecast)
        text += Metric(QStringLiteral("quorvane_forecast_bytes"),
            QStringLiteral("Forecast of the current month's traffic at its end in bytes "
                           "(1 MB = 1000000 bytes)."),
            labels, BytesText(*report.forecast));
    if (report.limit)
        text += Metric(QStringLiteral("quorvane_limit_bytes"),
            QStringLiteral("Monthly traffic limit in bytes (1 MB = 1000000 bytes)."), labels,
            BytesText(*report.limit));
    // Written for every report, so a failed check still shows up, as 0.
    text += Metric(QStringLiteral("quorvane_check_success"),
        QStringLiteral("1 when the statistics page was fetched and evaluated, else 0."), labels,
        report.evaluated ? QStringLiteral("1") : QStringLiteral("0"));
    return text;
}
