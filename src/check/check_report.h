#pragma once

#include "check/check_thresholds.h"
#include "core/evaluation/traffic_row.h"

#include <QString>

#include <optional>

// The percentage as the outputs show it: at least one decimal, and as many more as it takes
// for the shown figure to stand on the same side of every threshold given in per cent as the
// traffic does (94.97 % next to -c 95 is not shown as 95.0 %).
struct ShownPercent
{
    double value = 0;
    int decimals = 1;

    QString Text() const { return QString::number(value, 'f', decimals); }
};

// The month-end forecast as the history gives it to a check.
struct CheckForecast
{
    std::optional<double> total; // MB at the month's last second
    QString note; // why there is none where the page decided it (PageBehindNote), else empty

    CheckForecast() = default;
    CheckForecast(std::optional<double> megabytes)
        : total(megabytes)
    { }
};

// What one run of the headless check has to say, in whichever output format.
struct CheckReport
{
    QString domain;
    bool evaluated = false;
    TrafficRows rows; // oldest month first, the current month last
    float currentTraffic = 0;
    std::optional<float> limit; // unknown when the settings could not be read
    MegabyteRange warning;
    MegabyteRange critical;
    CheckState state = CheckState::Unknown;
    std::optional<ShownPercent> percent; // nothing without figures or for a limit of 0
    QString cause; // why the state is UNKNOWN
    // The month-end forecast in MB, to the hundredth; nothing on UNKNOWN and while there is
    // none (the first day of the month without two samples 12 hours apart).
    std::optional<float> forecast;
    // The forecast's ranges in MB, only where --forecast-warning or --forecast-critical was
    // given.
    std::optional<MegabyteRange> forecastWarning;
    std::optional<MegabyteRange> forecastCritical;
    // Said in the status line where the page decided that there is no forecast.
    QString forecastNote;

    // The current month's label without its surrounding blanks.
    QString CurrentLabel() const;
};

// An evaluated page: the state follows from the thresholds.
CheckReport EvaluatedReport(const QString& domain, const TrafficRows& rows, float currentTraffic,
    float limit, const CheckThreshold& warning, const CheckThreshold& critical);

// Adds the month-end forecast (MB) to an evaluated report. A forecast range that alerts
// raises the state (never lowers it); without ranges, or without a forecast, the state stays.
void ApplyForecast(CheckReport& report, const CheckForecast& forecast,
    const std::optional<CheckThreshold>& warning, const std::optional<CheckThreshold>& critical);

// No figures: UNKNOWN with the cause.
CheckReport FailedReport(
    const QString& domain, const QString& cause, std::optional<float> limit = std::nullopt);
