/*
 * Builds the report that one check run hands to its outputs. EvaluatedReport turns the thresholds
 * into megabyte ranges, takes the state from the current traffic and works out a percentage
 * rounded just finely enough. ApplyForecast then adds the month-end forecast and may raise that
 * state. FailedReport gives an UNKNOWN report with its cause. ApplyForecast does nothing on a
 * report whose evaluated flag is false, so it only acts after EvaluatedReport.
 */
#include "check/check_report.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// More than seven decimals would only show the noise of single precision.
constexpr int kMaxPercentDecimals = 7;

// A threshold end given in per cent, and where the traffic stands against it as compared.
struct PercentBound
{
    double percent;
    int side; // -1 below, 0 at, 1 above
};

int Side(double value, double bound)
{
    return value < bound ? -1 : (value > bound ? 1 : 0);
}

// Only per-cent thresholds are recorded, because only they can be compared with the shown
// percentage. The side is taken against the megabyte end, so it matches how the state was decided.
// An open end adds nothing. Example: limit 1000 and -c 95 give an end of 950 MB, so traffic of
// 949.7 adds {95, -1}.
void AddBounds(QList<PercentBound>& bounds, const CheckThreshold& threshold,
    const MegabyteRange& megabytes, float traffic)
{
    if (threshold.unit != CheckThreshold::Unit::Percent)
        return;
    if (threshold.start && megabytes.start)
        bounds.append({*threshold.start, Side(traffic, *megabytes.start)});
    if (threshold.end && megabytes.end)
        bounds.append({*threshold.end, Side(traffic, *megabytes.end)});
}

// Rounds to 1, 2, … 7 decimals and stops at the first figure that takes the recorded side of every
// bound. Example: 94.97 with {95, -1} rounds to 95.0 at one decimal, which is side 0, so it goes
// on to 94.97 at two decimals. With no bounds, all_of holds at once and one decimal is used. If no
// rounding agrees, the seven-decimal figure is returned.
ShownPercent ShowPercent(double percent, const QList<PercentBound>& bounds)
{
    ShownPercent shown;
    for (int decimals = 1; decimals <= kMaxPercentDecimals; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        shown = {std::round(percent * scale) / scale, decimals};
        const bool agrees
            = std::all_of(bounds.cbegin(), bounds.cend(), [&](const PercentBound& bound) {
                  return Side(shown.value, bound.percent) == bound.side;
              });
        if (agrees)
            break;
    }
    return shown;
}

} // namespace

QString CheckReport::CurrentLabel() const
{
    // The last row is the current month; with no rows the label is empty.
    return rows.isEmpty() ? QString() : rows.last().label.trimmed();
}

CheckReport EvaluatedReport(const QString& domain, const TrafficRows& rows, float currentTraffic,
    float limit, const CheckThreshold& warning, const CheckThreshold& critical)
{
    CheckReport report;
    report.domain = domain;
    report.evaluated = true;
    report.rows = rows;
    report.currentTraffic = currentTraffic;
    report.limit = limit;
    report.warning = ThresholdMegabytes(warning, limit);
    report.critical = ThresholdMegabytes(critical, limit);
    // The state here comes from the current traffic alone and is one of OK, WARNING or CRITICAL;
    // ApplyForecast may raise it later.
    report.state = TrafficState(currentTraffic, report.warning, report.critical);
    // A limit of 0 leaves percent empty, since the division would give infinity or NaN.
    if (limit != 0) {
        QList<PercentBound> bounds;
        AddBounds(bounds, warning, report.warning, currentTraffic);
        AddBounds(bounds, critical, report.critical, currentTraffic);
        report.percent = ShowPercent(double(currentTraffic) / double(limit) * 100.0, bounds);
    }
    return report;
}

void ApplyForecast(CheckReport& report, const CheckForecast& given,
    const std::optional<CheckThreshold>& warning, const std::optional<CheckThreshold>& critical)
{
    if (!report.evaluated)
        return;
    // EvaluatedReport always sets limit; value_or(0) would turn per-cent forecast ends into 0 MB.
    const float limit = report.limit.value_or(0);
    if (warning)
        report.forecastWarning = ThresholdMegabytes(*warning, limit);
    if (critical)
        report.forecastCritical = ThresholdMegabytes(*critical, limit);
    // The note is copied even when there is no total, so the status line can say why.
    report.forecastNote = given.note;
    const std::optional<double>& forecast = given.total;
    if (!forecast || !std::isfinite(*forecast))
        return;
    // Hundredths, as the page gives its figures: every output then shows the same number.
    const float hundredths = float(std::round(*forecast * 100.0) / 100.0);
    if (!std::isfinite(hundredths))
        return;
    // Rounding must not take it below the current value, as the forecast itself never is.
    report.forecast = std::max(hundredths, report.currentTraffic);
    CheckState raised = CheckState::Ok;
    // Critical is tested first, so a forecast that alerts both ranges gives CRITICAL.
    if (report.forecastCritical && RangeAlerts(*report.forecastCritical, *report.forecast))
        raised = CheckState::Critical;
    else if (report.forecastWarning && RangeAlerts(*report.forecastWarning, *report.forecast))
        raised = CheckState::Warning;
    // Compares the enum's integer values and only raises. For example, a current CRITICAL with a
    // WARNING forecast stays CRITICAL.
    if (int(raised) > int(report.state))
        report.state = raised;
}

// The struct's defaults keep evaluated false and the state UNKNOWN. The limit is carried along so
// that outputs can still show it.
CheckReport FailedReport(const QString& domain, const QString& cause, std::optional<float> limit)
{
    CheckReport report;
    report.domain = domain;
    report.limit = limit;
    report.cause = cause;
    return report;
}
