#include "core/chart/chart_data.h"

#include <QHash>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr QChar kZeroWidthSpace(0x200B);
constexpr QChar kEllipsis(0x2026);

QString WithoutTrailingZeroWidthSpaces(QString label)
{
    qsizetype end = label.size();
    while (end > 0 && label.at(end - 1) == kZeroWidthSpace)
        --end;
    label.truncate(end);
    return label;
}

// The category axis drops a label it already has, so every month needs a label of its own.
// The k-th repetition of a label gets k zero-width spaces; labels that already end in such
// spaces lose them first, so no suffixed label can meet another month's label.
QStringList UniqueLabels(const QStringList& labels)
{
    QHash<QString, qsizetype> seen;
    seen.reserve(labels.size());
    QStringList unique;
    unique.reserve(labels.size());
    for (const QString& label : labels) {
        const QString base = WithoutTrailingZeroWidthSpaces(label);
        qsizetype& repeats = seen[base];
        unique.append(base + QString(repeats, kZeroWidthSpace));
        ++repeats;
    }
    return unique;
}

float TopValue(const QList<float>& traffic, float limit)
{
    float top = limit;
    for (const float value : traffic)
        top = std::max(top, value);
    if (top <= 0)
        return 1.0f;
    // A tenth of room above the highest value, without leaving the float range.
    return float(std::min(double(top) * 1.1, double(FLT_MAX)));
}

// The evaluation lets no such value through; should one come anyway, the axes stay drawable.
float Drawable(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

QString CutChartLabel(const QString& label)
{
    if (label.size() <= kMaxChartLabelLength)
        return label;
    qsizetype keep = kMaxChartLabelLength - 1;
    // Half a surrogate pair would show as a replacement character.
    if (label.at(keep - 1).isHighSurrogate())
        --keep;
    return label.left(keep) + kEllipsis;
}

ChartData ChartDataFromRows(const TrafficRows& rows, float limit)
{
    ChartData data;
    data.limit = Drawable(limit);
    data.omittedMonths = std::max<qsizetype>(rows.size() - kMaxChartMonths, 0);
    QStringList labels;
    labels.reserve(rows.size() - data.omittedMonths);
    data.traffic.reserve(rows.size() - data.omittedMonths);
    for (qsizetype i = data.omittedMonths; i < rows.size(); ++i) {
        labels.append(CutChartLabel(rows[i].label));
        data.traffic.append(Drawable(rows[i].traffic));
    }
    data.labels = UniqueLabels(labels);
    data.top = TopValue(data.traffic, data.limit);
    if (data.omittedMonths > 0)
        data.note = QStringLiteral("Nur die neuesten %1 von %2 Monaten")
                        .arg(data.traffic.size())
                        .arg(rows.size());
    return data;
}
