#include "core/chart/chart_description.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// One decimal at most, none for whole numbers; thousands grouped as a German reader expects.
QString Megabytes(float value)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    const double rounded = std::round(double(value) * 10) / 10;
    if (!std::isfinite(rounded))
        return german.toString(double(value)) + QStringLiteral(" MB");
    const bool whole = rounded == std::trunc(rounded);
    return german.toString(rounded, 'f', whole ? 0 : 1) + QStringLiteral(" MB");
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
