/*
 * Builds the local calendar month around a moment as real start and end moments, and measures how
 * much of it has passed.
 */
#include "core/history/month_span.h"

#include <algorithm>

namespace {

QDateTime LocalMidnight(const QDate& day, const QTimeZone& zone)
{
    QDateTime midnight(day, QTime(0, 0), zone);
    // Where a daylight saving change skips midnight, the day starts at the first hour that exists.
    for (int hour = 1; !midnight.isValid() && hour < 24; ++hour)
        midnight = QDateTime(day, QTime(hour, 0), zone);
    return midnight;
}

} // namespace

double MonthSpan::ElapsedFraction(const QDateTime& now) const
{
    const qint64 length = start.msecsTo(end);
    // A span of zero or negative length gives 0, which ForecastMonthEnd treats as having no
    // day-of-month basis.
    if (length <= 0)
        return 0;
    // A moment before start gives 0, and one at or after end gives 1.
    return std::clamp(double(start.msecsTo(now)) / double(length), 0.0, 1.0);
}

MonthSpan MonthAround(const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    MonthSpan span;
    span.month = QDate(today.year(), today.month(), 1);
    span.start = LocalMidnight(span.month, zone);
    span.end = LocalMidnight(span.month.addMonths(1), zone);
    // lastSecond is the moment the forecast projects to.
    span.lastSecond = span.end.addSecs(-1);
    return span;
}
