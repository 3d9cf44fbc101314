#pragma once

#include <QString>

struct TrafficOutcome;

// The text of the failure box: for a page that is no statistics page the program's long
// standing words; otherwise the cause in front, then the advice that fits it, if any.
QString FailureMessageText(const TrafficOutcome& outcome);
