#pragma once

#include "core/evaluation/traffic_row.h"

#include <QString>

// What one traffic check came to: the evaluated months, the current month's traffic and the
// limit; or, when the page could not be evaluated, why not.
struct TrafficOutcome
{
    bool evaluated = false;
    TrafficRows rows; // oldest month first
    float currentTraffic = 0;
    float limit = 0;
    // For a failure: the cause in German, for the message's details. Never holds the password.
    QString failureCause;
};
