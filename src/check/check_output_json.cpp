#include "check/check_output.h"

#include "check/check_report.h"
#include "check/machine_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Through the shortest float text, so that 1234.56 is written as 1234.56 and not with the
// digits of the float's exact binary value.
QJsonValue Number(float value)
{
    return MachineNumber(value).toDouble();
}

} // namespace

QString JsonOutput(const CheckReport& report)
{
    QJsonArray months;
    for (const TrafficRow& row : report.rows)
        months.append(QJsonObject {{QStringLiteral("label"), row.label.trimmed()},
            {QStringLiteral("megabytes"), Number(row.traffic)}});

    QJsonObject object {
        {QStringLiteral("domain"), report.domain},
        {QStringLiteral("months"), months},
        {QStringLiteral("current"),
            report.evaluated ? Number(report.currentTraffic) : QJsonValue()},
        {QStringLiteral("limit"), report.limit ? Number(*report.limit) : QJsonValue()},
        {QStringLiteral("state"), CheckStateName(report.state)},
    };
    const std::optional<double> percent = report.Percent();
    object.insert(QStringLiteral("percent"),
        report.evaluated && percent ? QJsonValue(RoundedPercent(*percent)) : QJsonValue());
    if (report.evaluated) {
        object.insert(QStringLiteral("warning"), Number(report.warningMegabytes));
        object.insert(QStringLiteral("critical"), Number(report.criticalMegabytes));
    } else {
        object.insert(QStringLiteral("cause"), report.cause);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n');
}
