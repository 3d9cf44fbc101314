#pragma once

#include <QString>

#include <optional>

// A threshold of the headless check, in the range syntax of the Monitoring Plugins: "90" is
// the range 0 to 90 and alerts above it, "10:" alerts below 10, "~:90" has no lower end,
// "10:20" alerts outside, "@10:20" inside (ends included). Each end is a percentage of the
// limit, or megabytes when the unit says so.
struct CheckThreshold
{
    enum class Unit { Percent, Megabytes };
    Unit unit = Unit::Percent;
    std::optional<double> start = 0.0; // nothing: no lower end ("~")
    std::optional<double> end; // nothing: no upper end
    bool inside = false; // "@": alert inside the range instead of outside

    bool operator==(const CheckThreshold&) const = default;
};

// The same range in megabytes for one limit.
struct MegabyteRange
{
    std::optional<float> start;
    std::optional<float> end;
    bool inside = false;

    bool operator==(const MegabyteRange&) const = default;
};

// "90", "90%", "1170MB", "1234.56 mb", "10:20", "@10:20MB", "~:90", "10:": numbers that are
// not negative, "." as decimal point, one unit for both ends, the start not above the end.
// Nothing for any other text.
std::optional<CheckThreshold> ParseCheckThreshold(const QString& text);

// The range in MB for the limit, each end taken in single precision as the window's warning
// takes it: 90 % of the limit is exactly the window's warning threshold.
MegabyteRange ThresholdMegabytes(const CheckThreshold& threshold, float limit);

// True when the traffic raises the alert of the range.
bool RangeAlerts(const MegabyteRange& range, float traffic);

// The range as the performance data writes it: "1170", "1000:", "~:1170", "@1000:1200".
QString RangeText(const MegabyteRange& range);

// The plugin states and their exit codes.
enum class CheckState { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// CRITICAL when the critical range alerts, else WARNING when the warning range does, else OK.
// Reaching the end of a plain threshold exactly does not count, as with the window's warning.
CheckState TrafficState(float traffic, const MegabyteRange& warning, const MegabyteRange& critical);

// "OK", "WARNING", "CRITICAL", "UNKNOWN".
QString CheckStateName(CheckState state);
