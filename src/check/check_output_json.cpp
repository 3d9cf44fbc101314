/*
 * Writes a check report as one compact JSON line. Every key is present. The keys that only make
 * sense for an evaluated page, and any absent number, are null, and cause is filled only when the
 * page was not evaluated. Numbers pass through MachineNumber, so they carry the float's shortest
 * text, and the forecast is given in bytes through BytesText.
 */
#include "check/check_output.h"

#include "check/check_report.h"
#include "check/consumer_text.h"
#include "core/text/number_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kJsonVersion = 1;

// Through the shortest float text, so that 1234.56 is written as 1234.56 and not with the
// digits of the float's exact binary value.
QJsonValue Number(float value)
{
    // 1234.56f widened straight to double would print as 1234.56005859375; through the shortest
    // text it stays 1234.56.
    return MachineNumber(value).toDouble();
}

QJsonValue Number(const std::optional<float>& value)
{
    return value ? Number(*value) : QJsonValue();
}

QJsonValue Range(const MegabyteRange& range)
{
    return QJsonObject {{QStringLiteral("start"), Number(range.start)},
        {QStringLiteral("end"), Number(range.end)}, {QStringLiteral("inside"), range.inside}};
}

} // namespace

QString JsonOutput(const CheckReport& report)
{
    QJsonArray months;
    // The months keep the order in which report.rows holds them.
    for (const TrafficRow& row : report.rows)
        months.append(QJsonObject {{QStringLiteral("label"), ConsumerLabel(row.label)},
            {QStringLiteral("megabytes"), Number(row.traffic)}});

    const bool evaluated = report.evaluated;
    const QJsonObject object {
        {QStringLiteral("version"), kJsonVersion},
        {QStringLiteral("domain"), ConsumerText(report.domain)},
        {QStringLiteral("state"), CheckStateName(report.state)},
        {QStringLiteral("months"), months},
        {QStringLiteral("current"), evaluated ? Number(report.currentTraffic) : QJsonValue()},
        {QStringLiteral("limit"), Number(report.limit)},
        {QStringLiteral("percent"),
            evaluated && report.percent ? QJsonValue(report.percent->value) : QJsonValue()},
        {QStringLiteral("warning"), evaluated ? Range(report.warning) : QJsonValue()},
        {QStringLiteral("critical"), evaluated ? Range(report.critical) : QJsonValue()},
        {QStringLiteral("forecast_bytes"),
            evaluated && report.forecast ? QJsonValue(BytesText(*report.forecast).toDouble())
                                         : QJsonValue()},
        {QStringLiteral("cause"),
            evaluated ? QJsonValue() : QJsonValue(ConsumerText(report.cause))},
    };
    // Compact output plus a trailing newline keeps each report on a single line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n');
}
