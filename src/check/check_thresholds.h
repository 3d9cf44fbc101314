#pragma once

#include <QString>

#include <optional>

// A threshold of the headless check: a percentage of the limit, or megabytes.
struct CheckThreshold
{
    enum class Unit { Percent, Megabytes };
    Unit unit = Unit::Percent;
    double value = 0;

    bool operator==(const CheckThreshold&) const = default;
};

// "90", "90%", "1170MB" or "1170.5 mb": a number that is not negative, "." as decimal point.
// Nothing for any other text.
std::optional<CheckThreshold> ParseCheckThreshold(const QString& text);

// The threshold in MB for the limit, taken in single precision as the window's warning takes
// it: 90 % of the limit is exactly the window's warning threshold.
float ThresholdMegabytes(const CheckThreshold& threshold, float limit);

// The plugin states and their exit codes.
enum class CheckState { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// Above the critical threshold CRITICAL, else above the warning threshold WARNING, else OK.
// Reaching a threshold exactly does not count, as with the window's warning.
CheckState TrafficState(float traffic, float warningMegabytes, float criticalMegabytes);

// "OK", "WARNING", "CRITICAL", "UNKNOWN".
QString CheckStateName(CheckState state);
