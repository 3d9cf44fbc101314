#include "check/check_thresholds.h"

#include <QRegularExpression>

#include <cmath>

std::optional<CheckThreshold> ParseCheckThreshold(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*(%|mb)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value > 1e15)
        return std::nullopt;
    const bool megabytes = match.captured(2).compare(QLatin1String("mb"), Qt::CaseInsensitive) == 0;
    return CheckThreshold {
        megabytes ? CheckThreshold::Unit::Megabytes : CheckThreshold::Unit::Percent, value};
}

float ThresholdMegabytes(const CheckThreshold& threshold, float limit)
{
    if (threshold.unit == CheckThreshold::Unit::Megabytes)
        return float(threshold.value);
    // 90 / 100.0 is the same double as 0.9, so the default matches the window to the bit.
    return float(double(limit) * (threshold.value / 100.0));
}

CheckState TrafficState(float traffic, float warningMegabytes, float criticalMegabytes)
{
    if (traffic > criticalMegabytes)
        return CheckState::Critical;
    if (traffic > warningMegabytes)
        return CheckState::Warning;
    return CheckState::Ok;
}

QString CheckStateName(CheckState state)
{
    switch (state) {
    case CheckState::Ok:
        return QStringLiteral("OK");
    case CheckState::Warning:
        return QStringLiteral("WARNING");
    case CheckState::Critical:
        return QStringLiteral("CRITICAL");
    case CheckState::Unknown:
        break;
    }
    return QStringLiteral("UNKNOWN");
}
