#pragma once

#include "core/history/month_forecast.h"

#include <QDate>
#include <QString>

// The month in one line, German number format:
// "Dezember: 1.234,6 von 1.300 MB (95,0 %), Prognose 1.420 MB". The month is the one the
// figures belong to. Without a limit the part "von … (… %)" is left out, without a forecast
// the part ", Prognose …".
QString ForecastLine(const MonthForecast& forecast, double limit);

// The note where the page's current row names another month than the calendar's:
// "Keine Prognose: Die Seite zeigt den laufenden Monat (Dezember 2026) noch nicht."
QString PageBehindNote(const MonthForecast& forecast);

// The note on the day the forecast passes the limit: "Prognose überschreitet das Limit am 23.12."
QString LimitPassNote(const QDate& day);

// The tray icon's tooltip after a check: "Quorvane: 1.234,6 von 1.300 MB (95 %)", whole
// percent; without a limit "Quorvane: 1.234,6 MB".
QString TrayStateText(double current, double limit);

// The note once the limit is passed: "Limit seit dem 12.12. überschritten"
QString LimitExceededNote(const QDate& since);

// The desktop notifications' headings, without the program's name (the desktop shows it); their
// text is the ForecastLine, with the status line's note before it where there is one.
QString LimitWarningHeading();
QString ForecastOverLimitHeading();
// "Limit überschritten (104 %)", whole percent.
QString LimitExceededHeading(double current, double limit);
