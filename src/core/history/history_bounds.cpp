/*
 * Maps moments to ten-minute slots and gives the moments that decide which samples are pruned.
 * Every result is taken in UTC.
 */
#include "core/history/history_bounds.h"

#include <algorithm>

qint64 HistorySlot(const QDateTime& time)
{
    const qint64 seconds = time.toSecsSinceEpoch();
    // Floor, not truncation, for moments before 1970.
    return seconds >= 0 ? seconds / kHistorySlotSeconds
                        : -((-seconds + kHistorySlotSeconds - 1) / kHistorySlotSeconds);
}

QDateTime HistoryCutoff(const QDateTime& now)
{
    return now.toUTC().addDays(-kHistoryKeepDays);
}

QDateTime HistoryPruneMoment(const QDateTime& now, const QDateTime& newest)
{
    if (!newest.isValid())
        return QDateTime();
    // Example: if the newest sample is from noon on the 1st and the clock reads the 20th, ages are
    // reckoned from noon on the 2nd.
    return std::min(now.toUTC(), newest.toUTC().addDays(1));
}
