/*
 * Turns the stored re-check setting into hours and menu text. From one snapshot of clock, last
 * check and connection state, it decides whether to check now and when to look again.
 */
#include "core/window/recheck_schedule.h"

#include <algorithm>

int RecheckHoursFromText(const QString& stored)
{
    bool ok = false;
    const int hours = stored.trimmed().toInt(&ok);
    // Text that is no number, or a number not offered (such as 2), counts as off.
    if (!ok)
        return 0;
    return std::find(kRecheckHoursOffered.begin(), kRecheckHoursOffered.end(), hours)
            != kRecheckHoursOffered.end()
        ? hours
        : 0;
}

QString RecheckChoiceText(int hours)
{
    if (hours <= 0)
        return QStringLiteral("Aus");
    if (hours == 1)
        return QStringLiteral("Jede Stunde");
    return QStringLiteral("Alle %1 Stunden").arg(hours);
}

RecheckStep NextRecheckStep(const RecheckInput& input)
{
    RecheckStep step;
    if (input.hours <= 0 || !input.now.isValid())
        return step;
    const qint64 interval = qint64(input.hours) * 60 * 60;
    // A missing `since`, or one ahead of the clock, counts from now, so the first due time is a
    // full interval away.
    const QDateTime since
        = input.since.isValid() && input.since <= input.now ? input.since : input.now;
    const QDateTime due = since.addSecs(interval);
    if (input.now < due) {
        step.wakeAt = due;
        return step;
    }
    // Example: hours 3, since 09:00, now 12:30, so 12:00 is past. Offline or busy wakes at 12:31;
    // online and idle checks now and wakes at 15:30.
    if (!input.online || input.busy) {
        step.wakeAt = input.now.addSecs(kRecheckRetrySeconds);
        return step;
    }
    step.checkNow = true;
    step.wakeAt = input.now.addSecs(interval);
    return step;
}
