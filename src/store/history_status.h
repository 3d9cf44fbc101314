#pragma once

#include "core/history/history_sample.h"

#include <QString>

// What became of one use of the history. The history never stops a check: a failure comes
// back here, and its German description only once per HistoryStore (for the status line).
struct HistoryStatus
{
    bool ok = false;
    QString report; // empty, or the first failure (or fresh start) of this store
};

struct HistoryRead
{
    HistorySamples samples; // oldest first
    HistoryStatus status;
};

struct NotificationClaim
{
    bool first = false; // true when this claim recorded the notification: give it now
    HistoryStatus status;
};
