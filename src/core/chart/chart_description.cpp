#include "core/chart/chart_description.h"

#include "core/text/number_text.h"

#include <QLocale>
#include <QStringList>

namespace {

// One decimal at most, none for whole numbers; thousands grouped as a German reader expects.
QString Megabytes(float value)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return RoundedNumberText(double(value), 1, german) + QStringLiteral(" MB");
}

} // namespace

QString ChartDescription(const TrafficRows& rows, float limit)
{
    QStringList parts;
    parts.reserve(rows.size() + 1);
    for (const TrafficRow& row : rows)
        parts.append(row.label.trimmed() + QStringLiteral(": ") + Megabytes(row.traffic));
    parts.append(QStringLiteral("Limit: ") + Megabytes(limit));
    return parts.join(QStringLiteral("; "));
}
