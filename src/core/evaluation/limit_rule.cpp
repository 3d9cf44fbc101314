/*
 * Reads the limit field as a float, attaches it to an evaluated outcome, and compares traffic
 * against 90 % of it.
 */
#include "core/evaluation/limit_rule.h"

#include "core/evaluation/number_conversion.h"

#include <cfloat>
#include <cmath>

std::optional<float> LimitFromField(const QString& fieldText)
{
    const double limit = NumberPrefixValue(fieldText);
    // Rounding to float gives infinity from half a unit above the largest float on.
    constexpr double kFloatOverflow = double(FLT_MAX) + 0x1p103;
    // A field such as "1e39" lies beyond float and gives nothing, which WithLimit then reports as
    // a failure.
    if (!std::isfinite(limit) || std::abs(limit) >= kFloatOverflow)
        return std::nullopt;
    return float(limit);
}

TrafficOutcome WithLimit(TrafficOutcome outcome, std::optional<float> limit)
{
    if (!outcome.evaluated)
        return outcome;
    if (!limit) {
        TrafficOutcome failed;
        failed.failureCause = QStringLiteral("Das Limit ist zu groß für die Auswertung.");
        return failed;
    }
    outcome.limit = *limit;
    return outcome;
}

bool ExceedsWarningThreshold(float traffic, float limit)
{
    // The product is taken in double and then rounded to float. Traffic 950 against a limit of
    // 1000 exceeds the threshold, but traffic equal to the threshold does not.
    const float threshold = float(double(limit) * 0.9);
    return traffic > threshold;
}
