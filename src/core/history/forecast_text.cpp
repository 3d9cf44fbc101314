#include "core/history/forecast_text.h"

#include "core/text/number_text.h"

#include <QLocale>

namespace {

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
    QString line = German().standaloneMonthName(forecast.span.month.month(), QLocale::LongFormat)
        + QStringLiteral(": ") + German().toString(forecast.current, 'f', 1);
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

QString LimitPassNote(const QDate& day)
{
    return QStringLiteral("Prognose überschreitet das Limit am ") + day.toString(u"dd.MM.");
}

QString TrayStateText(double current, double limit)
{
    QString text = QStringLiteral("Quorvane: ") + German().toString(current, 'f', 1);
    if (limit > 0) {
        text += QStringLiteral(" von ") + LimitText(limit) + QStringLiteral(" MB (")
            + German().toString(current / limit * 100, 'f', 0) + QStringLiteral(" %)");
    } else {
        text += QStringLiteral(" MB");
    }
    return text;
}

QString LimitWarningHeading()
{
    return QStringLiteral("Quorvane: 90 % des Traffic-Limits überschritten");
}

QString ForecastOverLimitHeading()
{
    return QStringLiteral("Quorvane: Prognose über dem Traffic-Limit");
}
