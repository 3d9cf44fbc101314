#include "core/text/number_text.h"

#include <charconv>
#include <cmath>

QString RealNumberText(double value, const QLocale& locale)
{
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    // Plain digits for everything of a sensible size: the shortest 'g' form would write a
    // whole number like 1000000 as "1E+06".
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    return format.toString(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QString SingleNumberText(float value, const QLocale& locale)
{
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    return format.toString(double(value), 'g', 7);
}

QString MachineNumber(float value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fixed notation of a float needs at most 39 digits before the point and 45 after it.
    char buffer[128];
    const std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString RoundedNumberText(double value, int decimals, const QLocale& locale)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    if (!std::isfinite(rounded))
        return locale.toString(value);
    QString text = locale.toString(rounded, 'f', decimals);
    if (decimals > 0) {
        const qsizetype point = text.lastIndexOf(locale.decimalPoint());
        qsizetype end = text.size();
        while (end > point + 1 && text[end - 1] == QLatin1Char('0'))
            --end;
        if (end == point + 1)
            end = point;
        text.truncate(end);
    }
    return text;
}
