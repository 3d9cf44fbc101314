#pragma once

#include "check/check_thresholds.h"
#include "core/evaluation/traffic_row.h"

#include <QString>

#include <optional>

// What one run of the headless check has to say, in whichever output format.
struct CheckReport
{
    QString domain;
    bool evaluated = false;
    TrafficRows rows; // oldest month first, the current month last
    float currentTraffic = 0;
    std::optional<float> limit; // unknown when the settings could not be read
    float warningMegabytes = 0;
    float criticalMegabytes = 0;
    CheckState state = CheckState::Unknown;
    QString cause; // why the state is UNKNOWN

    // The current month's label without its surrounding blanks.
    QString CurrentLabel() const;
    // Traffic in per cent of the limit; nothing for a limit of 0.
    std::optional<double> Percent() const;
};

// An evaluated page: the state follows from the thresholds.
CheckReport EvaluatedReport(const QString& domain, const TrafficRows& rows, float currentTraffic,
    float limit, const CheckThreshold& warning, const CheckThreshold& critical);

// No figures: UNKNOWN with the cause.
CheckReport FailedReport(
    const QString& domain, const QString& cause, std::optional<float> limit = std::nullopt);
