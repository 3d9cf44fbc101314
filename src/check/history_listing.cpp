/*
 * Formats one domain's stored samples for --history, either as tab-separated text or as a JSON
 * object on one line. Both forms pass labels through ConsumerLabel and numbers through the same
 * float text, so they agree on every value.
 */
#include "check/history_listing.h"

#include "check/consumer_text.h"
#include "core/text/number_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kJsonVersion = 1;

// The history keeps what the check measured in single precision: written as that float, so
// 1234.56 reads 1234.56 again.
QString Megabytes(double value)
{
    return MachineNumber(float(value));
}

QString TimeText(const QDateTime& time)
{
    // Converted to UTC first, so every line uses the same zone whatever zone the stored time
    // carries.
    return time.toUTC().toString(Qt::ISODate);
}

} // namespace

QString HistoryListingText(const HistorySamples& samples)
{
    QString text = QStringLiteral("Zeit (UTC)\tMonat\tTraffic (MB)\tLimit (MB)\n");
    for (const HistorySample& sample : samples) {
        text += TimeText(sample.time) + QLatin1Char('\t') + ConsumerLabel(sample.monthLabel)
            + QLatin1Char('\t') + Megabytes(sample.traffic) + QLatin1Char('\t')
            + Megabytes(sample.limit) + QLatin1Char('\n');
    }
    return text;
}

QString HistoryListingJson(
    const QString& domain, const HistorySamples& samples, const QString& cause)
{
    QJsonArray list;
    for (const HistorySample& sample : samples) {
        list.append(QJsonObject {
            {QStringLiteral("time"), TimeText(sample.time)},
            {QStringLiteral("month"), ConsumerLabel(sample.monthLabel)},
            {QStringLiteral("megabytes"), Megabytes(sample.traffic).toDouble()},
            {QStringLiteral("limit"), Megabytes(sample.limit).toDouble()},
        });
    }
    const QJsonObject object {
        {QStringLiteral("version"), kJsonVersion},
        {QStringLiteral("domain"), ConsumerText(domain)},
        {QStringLiteral("samples"), list},
        {QStringLiteral("cause"), cause.isEmpty() ? QJsonValue() : QJsonValue(ConsumerText(cause))},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n');
}
