#pragma once

#include "core/history/month_forecast.h"

#include <QDate>
#include <QString>

// The month in one line, German number format:
// "Dezember: 1.234,6 von 1.300 MB (95,0 %), Prognose 1.420 MB". Without a limit the part
// "von … (… %)" is left out, without a forecast the part ", Prognose …".
QString ForecastLine(const MonthForecast& forecast, double limit);

// The note on the day the forecast passes the limit: "Prognose überschreitet das Limit am 23.12."
QString LimitPassNote(const QDate& day);

// The tray icon's tooltip after a check: "Quorvane: 1.234,6 von 1.300 MB (95 %)", whole
// percent; without a limit "Quorvane: 1.234,6 MB".
QString TrayStateText(double current, double limit);

// The desktop notifications' headings; their text is the ForecastLine, and for the forecast
// the LimitPassNote before it.
QString LimitWarningHeading();
QString ForecastOverLimitHeading();
