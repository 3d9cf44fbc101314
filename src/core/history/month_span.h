#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// The calendar month around a moment, bounded by local midnights. `start` and `end` are real
// moments, so an hour lost or gained at a daylight saving change is not counted twice.
struct MonthSpan
{
    QDate month; // the month's first day
    QDateTime start; // its first moment
    QDateTime end; // the next month's first moment
    QDateTime lastSecond; // end minus one second

    // How much of the month has passed at `now`, between 0 and 1, in real time.
    double ElapsedFraction(const QDateTime& now) const;
    bool Contains(const QDateTime& moment) const { return moment >= start && moment < end; }
};

MonthSpan MonthAround(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
