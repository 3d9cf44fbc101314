#pragma once

#include "core/evaluation/traffic_outcome.h"

#include <QString>
#include <QStringList>

#include <optional>

struct CheckSettings;

// One run of the headless check: the query's outcome and, when it found no figures, why not.
struct TrafficCheckRun
{
    TrafficOutcome outcome;
    QString cause; // never holds the password
    QStringList details; // for -v: the request and the chain of causes; never the password
};

// Fetches and evaluates the statistics page as the window does, measures it against the
// limit (LimitFromField's), and waits for the outcome, at most timeoutSeconds from start to
// end. Needs a QCoreApplication.
TrafficCheckRun RunTrafficCheck(
    const CheckSettings& settings, std::optional<float> limit, int timeoutSeconds);
