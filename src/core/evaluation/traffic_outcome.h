#pragma once

#include "core/evaluation/traffic_row.h"

#include <QString>

// What kept a check from its figures, as far as it decides what the user should look at.
enum class FailureKind {
    NoStatisticsPage, // a page arrived, but it is not the statistics page
    Unreachable, // the host was not found or nothing answers on its port
    LoginRefused, // the server refused login and password (HTTP 401)
    Installation, // the program's own transfer module is missing
    Other, // time-outs, certificates, other statuses, answers too large
};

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
    // For a failure: the cause in one German sentence, as the headless check prints it, and
    // its kind.
    QString failureSummary;
    FailureKind failureKind = FailureKind::NoStatisticsPage;
};
