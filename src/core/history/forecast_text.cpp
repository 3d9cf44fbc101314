/*
 * Builds the German texts shown to the user about the month's traffic: the forecast line, the
 * notes, the tooltip and the notification headings. All numbers go through one German locale, so
 * thousands take a point and decimals a comma. Present values show one decimal, forecast totals
 * none, and limits at most two.
 */
#include "core/history/forecast_text.h"

#include "core/text/number_text.h"

#include <QLocale>

namespace {

// Made once on first use and shared by every text here, whatever the user's system locale is.
const QLocale& German()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// The limit as it was typed, as far as it matters: at most two decimals, none when whole.
QString LimitText(double limit)
{
    return RoundedNumberText(limit, 2, German());
}

} // namespace

QString ForecastLine(const MonthForecast& forecast, double limit)
{
    // Takes the month the figures belong to, and falls back to the calendar month of the span only
    // when pageMonth is invalid.
    const QDate month = forecast.pageMonth.isValid() ? forecast.pageMonth : forecast.span.month;
    QString line = German().standaloneMonthName(month.month(), QLocale::LongFormat)
        + QStringLiteral(": ") + German().toString(forecast.current, 'f', 1);
    // A limit of zero or below, or NaN (the comparison fails), counts as no limit, so the
    // percentage is never divided by it. Example: current 1234.56 with limit 1300 gives "1.234,6
    // von 1.300 MB (95,0 %)".
    if (limit > 0) {
        line += QStringLiteral(" von ") + LimitText(limit) + QStringLiteral(" MB (")
            + German().toString(forecast.current / limit * 100, 'f', 1) + QStringLiteral(" %)");
    } else {
        line += QStringLiteral(" MB");
    }
    if (forecast.available())
        line += QStringLiteral(", Prognose ") + German().toString(forecast.total, 'f', 0)
            + QStringLiteral(" MB");
    return line;
}

QString PageBehindNote(const MonthForecast& forecast)
{
    return QStringLiteral("Keine Prognose: Die Seite zeigt den laufenden Monat (%1 %2) noch nicht.")
        .arg(German().standaloneMonthName(forecast.span.month.month(), QLocale::LongFormat))
        .arg(forecast.span.month.year());
}

QString LimitPassNote(const QDate& day)
{
    // The date comes from QDate's own format string, not from the locale. For example, 23 December
    // gives "23.12.".
    return QStringLiteral("Prognose überschreitet das Limit am ") + day.toString(u"dd.MM.");
}

QString TrayStateText(double current, double limit)
{
    QString text = QStringLiteral("Quorvane: ") + German().toString(current, 'f', 1);
    // Same gate as ForecastLine, but the percentage is rounded to a whole number: 1234.56 of 1300
    // gives "95 %".
    if (limit > 0) {
        text += QStringLiteral(" von ") + LimitText(limit) + QStringLiteral(" MB (")
            + German().toString(current / limit * 100, 'f', 0) + QStringLiteral(" %)");
    } else {
        text += QStringLiteral(" MB");
    }
    return text;
}

QString LimitExceededNote(const QDate& since)
{
    return QStringLiteral("Limit seit dem ") + since.toString(u"dd.MM.")
        + QStringLiteral(" überschritten");
}

QString LimitWarningHeading()
{
    return QStringLiteral("90 % des Traffic-Limits überschritten");
}

QString ForecastOverLimitHeading()
{
    return QStringLiteral("Prognose über dem Traffic-Limit");
}

QString LimitExceededHeading(double current, double limit)
{
    return QStringLiteral("Limit überschritten (")
        + German().toString(current / limit * 100, 'f', 0) + QStringLiteral(" %)");
}
