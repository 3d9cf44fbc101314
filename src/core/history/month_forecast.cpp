/*
 * Forecasts the month-end traffic, the day the limit will be passed and the day it was first
 * exceeded. MonthPoints gathers this month's matching samples, adds the current value at now and
 * cuts them at the last counter reset. ForecastMonthEnd fits a line through those points, or falls
 * back to scaling by elapsed time. ForecastPassesLimitOn reads the resulting MonthForecast, and
 * LimitExceededSince walks the same points.
 */
#include "core/history/month_forecast.h"

#include "core/history/month_label.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

struct Point
{
    QDateTime time;
    double traffic = 0;
};

bool SameLabel(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// This month's points, oldest first, ending with the current value at `now`.
QList<Point> MonthPoints(const ForecastInput& input, const MonthSpan& span)
{
    QList<Point> points;
    for (const HistorySample& sample : input.samples) {
        // Samples at or after now are left out, so the current value is the only point at now.
        // Labels are compared trimmed and ignoring case.
        if (span.Contains(sample.time) && sample.time < input.now
            && SameLabel(sample.monthLabel, input.monthLabel))
            points.append({sample.time, sample.traffic});
    }
    // The stable sort keeps samples that share a time in their input order.
    std::stable_sort(points.begin(), points.end(),
        [](const Point& a, const Point& b) { return a.time < b.time; });
    points.append({input.now, input.current});
    // A counter that falls was reset by the host: what came before belongs to another count.
    for (qsizetype i = points.size() - 1; i > 0; --i) {
        if (points.at(i).traffic < points.at(i - 1).traffic) {
            points.remove(0, i);
            break;
        }
    }
    return points;
}

double FittedValueAt(const QList<Point>& points, const QDateTime& at)
{
    // Seconds from the first point keep the sums well conditioned.
    const QDateTime origin = points.constFirst().time;
    double meanX = 0;
    double meanY = 0;
    for (const Point& p : points) {
        meanX += double(origin.msecsTo(p.time)) / 1000.0;
        meanY += p.traffic;
    }
    meanX /= double(points.size());
    meanY /= double(points.size());
    double sxy = 0;
    double sxx = 0;
    for (const Point& p : points) {
        const double dx = double(origin.msecsTo(p.time)) / 1000.0 - meanX;
        sxy += dx * (p.traffic - meanY);
        sxx += dx * dx;
    }
    // When every point lies at one moment, sxx is 0 and the slope is taken as 0, so the fit
    // returns the mean value.
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return meanY + slope * (double(origin.msecsTo(at)) / 1000.0 - meanX);
}

} // namespace

MonthForecast ForecastMonthEnd(const ForecastInput& input)
{
    MonthForecast forecast;
    forecast.current = input.current;
    forecast.now = input.now.toUTC();
    forecast.zone = input.zone;
    forecast.span = MonthAround(input.now, input.zone);
    forecast.pageMonth = FiguresMonth(input.monthLabel, input.now, input.zone);
    // When the row names another month, nothing more is computed and total stays 0.
    if (LabelNamesOtherMonth(input.monthLabel, forecast.span.month)) {
        forecast.basis = ForecastBasis::OtherMonth;
        return forecast;
    }

    const QList<Point> points = MonthPoints(input, forecast.span);
    // There is always at least the current point, so constFirst is defined. With that point alone
    // the spread is 0.
    const qint64 spread = points.constFirst().time.secsTo(points.constLast().time);
    if (spread >= kForecastMinSpanSeconds) {
        forecast.basis = ForecastBasis::Samples;
        forecast.total = FittedValueAt(points, forecast.span.lastSecond);
    } else if (input.now.toTimeZone(input.zone).date().day() >= 2) {
        const double fraction = forecast.span.ElapsedFraction(input.now);
        if (fraction > 0) {
            forecast.basis = ForecastBasis::DayOfMonth;
            forecast.total = input.current / fraction;
        }
    }
    // A fitted line can end below the current value when the recent part of the month was flatter;
    // the total is then raised to the current value.
    if (forecast.available() && !(forecast.total >= input.current))
        forecast.total = input.current; // also catches NaN
    return forecast;
}

std::optional<QDate> ForecastPassesLimitOn(const MonthForecast& forecast, double limit)
{
    if (!forecast.available() || !(limit > 0) || !(forecast.total > limit))
        return std::nullopt;
    const QDate today = forecast.now.toTimeZone(forecast.zone).date();
    if (forecast.current >= limit)
        return today;
    // The course is assumed to be linear from now to the month's last second. Example: 10 days
    // remain, current 800, total 1200 and limit 1000 give a share of 0.5, so the limit is passed
    // five days from now.
    const qint64 remaining = forecast.now.msecsTo(forecast.span.lastSecond);
    const double share = (limit - forecast.current) / (forecast.total - forecast.current);
    const QDateTime passes = forecast.now.addMSecs(qint64(std::floor(double(remaining) * share)));
    return passes.toTimeZone(forecast.zone).date();
}

std::optional<QDate> LimitExceededSince(const ForecastInput& input, double limit)
{
    if (!(limit > 0) || !(input.current > limit))
        return std::nullopt;
    const QList<Point> points = MonthPoints(input, MonthAround(input.now, input.zone));
    QDateTime since = input.now;
    // Walks back from the current value while values stay above the limit. Because current is
    // above the limit, the last point always qualifies, and since never lies later than now.
    for (qsizetype i = points.size() - 1; i >= 0 && points.at(i).traffic > limit; --i)
        since = points.at(i).time;
    return since.toTimeZone(input.zone).date();
}
