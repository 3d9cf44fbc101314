/*
 * Converts both moments to local time and counts the days between their dates.
 */
#include "core/program/day_boundaries.h"

qint64 DayBoundaries(const QDateTime& from, const QDateTime& to)
{
    return from.toLocalTime().date().daysTo(to.toLocalTime().date());
}
