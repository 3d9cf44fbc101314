#pragma once

#include "core/history/history_sample.h"
#include "core/history/month_span.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// What the month's total is expected to be at its last second.
enum class ForecastBasis {
    None, // the first day of the month, without two samples far enough apart: no forecast
    Samples, // a straight line fitted through this month's samples
    DayOfMonth, // the current value divided by the elapsed part of the month
    // The page's current row names another month than the calendar's: pages lag at a month's
    // start, and last month's total taken for this month's would be a wild forecast.
    OtherMonth,
};

// Two samples must lie this far apart (real time) before a line through them is trusted.
inline constexpr qint64 kForecastMinSpanSeconds = 12 * 60 * 60;

struct ForecastInput
{
    double current = 0; // the page's last row, MB
    QString monthLabel; // its label: samples of another month's row do not count
    HistorySamples samples; // of the domain, any period, any order
    QDateTime now; // the clock, injected
    QTimeZone zone = QTimeZone::systemTimeZone(); // month boundaries are local
};

struct MonthForecast
{
    ForecastBasis basis = ForecastBasis::None;
    double total = 0; // MB at the month's last second; never below `current`
    double current = 0;
    QDateTime now;
    MonthSpan span;
    QDate pageMonth; // the month the figures belong to (FiguresMonth), a first day
    QTimeZone zone;

    bool available() const
    {
        return basis == ForecastBasis::Samples || basis == ForecastBasis::DayOfMonth;
    }
    // The page does not show the calendar's month yet.
    bool pageBehind() const { return basis == ForecastBasis::OtherMonth; }
};

// The month-end forecast. From this month's samples (same label, inside the local month, up
// to now, the current value taken as the sample at `now`) when two of them lie at least 12 h
// apart: a least-squares line of traffic against time, extended to the month's last second.
// A fall in the values means the host started counting anew, so only the samples from the
// last fall on are used. Otherwise, from the second day of the month on, current divided by
// the elapsed fraction of the month. Never below the current value. None at all when the
// current row's label names another month than the calendar's (LabelNamesOtherMonth).
MonthForecast ForecastMonthEnd(const ForecastInput& input);

// The local day on which the forecast's course passes the limit (strictly above it): the
// straight way from the current value now to the forecast at the month's end. Today when the
// current value is already at or above the limit; nothing without a forecast above the limit
// or without a limit.
std::optional<QDate> ForecastPassesLimitOn(const MonthForecast& forecast, double limit);

// The local day since which the month's traffic is above the limit: the first of this month's
// samples (as the forecast takes them) from which on every value, the current one included,
// lies above it. Nothing while the current value is not above the limit or without a limit.
std::optional<QDate> LimitExceededSince(const ForecastInput& input, double limit);
