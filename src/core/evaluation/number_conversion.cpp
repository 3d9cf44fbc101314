#include "core/evaluation/number_conversion.h"

#include <QtGlobal>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

int DigitValue(QChar c, int radix)
{
    const char16_t u = c.unicode();
    int value = 99;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < radix ? value : -1;
}

double RadixValue(const QString& digits, int radix)
{
    double value = 0;
    for (const QChar c : digits) {
        const int d = DigitValue(c, radix);
        if (d < 0)
            break;
        value = value * radix + d;
    }
    return value;
}

// The decimal order of magnitude m of a non-zero number collected below (its value lies in
// [10^(m-1), 10^m)), with the exponent part clamped so that it cannot overflow.
long long DecimalOrder(const std::string& number)
{
    long long digitsBeforePoint = 0;
    long long firstNonZero = -1;
    long long digitIndex = 0;
    bool point = false;
    size_t i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.') {
            point = true;
            continue;
        }
        if (firstNonZero < 0 && number[i] != '0')
            firstNonZero = digitIndex;
        ++digitIndex;
        if (!point)
            ++digitsBeforePoint;
    }
    if (firstNonZero < 0)
        return 0;
    long long exponent = 0;
    bool negative = false;
    if (i < number.size()) {
        ++i; // 'e'
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000'000LL);
    }
    return digitsBeforePoint - firstNonZero + (negative ? -exponent : exponent);
}

double DecimalValue(const QString& s)
{
    // Collect the readable prefix as plain ASCII; std::from_chars then converts it without
    // looking at the locale.
    std::string number;
    number.reserve(32);
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            number.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (u >= '0' && u <= '9') {
            number.push_back(char(u));
            digits = true;
        } else if (u == '.' && !point) {
            number.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            exponent.push_back(char(s[j].unicode()));
            ++j;
        }
        const qsizetype firstDigit = j;
        while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9')
            exponent.push_back(char(s[j++].unicode()));
        if (j > firstDigit)
            number += exponent;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    Q_UNUSED(end);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double either way: the decimal order of magnitude says whether it grew
        // too large (infinity) or too small (zero). The exponent alone cannot tell, since
        // "1000…000e-5" with enough zeros is still huge.
        value = DecimalOrder(number) > 0 ? HUGE_VAL : 0.0;
        if (number.front() == '-')
            value = -value;
    }
    return value;
}

} // namespace

double NumberPrefixValue(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (!IsBlank(c))
            s.append(c);
    }
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar radix = s[1].toUpper();
        if (radix == QLatin1Char('H'))
            return RadixValue(s.mid(2), 16);
        if (radix == QLatin1Char('O'))
            return RadixValue(s.mid(2), 8);
    }
    return DecimalValue(s);
}

float ValQX(const QString& text)
{
    // NumberPrefixValue always reads the point, whatever the user's number format says, so a
    // comma only has to become a point.
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return SingleFromDouble(NumberPrefixValue(s));
}

float SingleFromDouble(double value)
{
    // Casting a double beyond the float range is undefined; from half a unit above the
    // largest float on, rounding gives infinity anyway.
    constexpr double kFloatOverflow = double(FLT_MAX) + 0x1p103;
    if (value >= kFloatOverflow)
        return HUGE_VALF;
    if (value <= -kFloatOverflow)
        return -HUGE_VALF;
    return float(value);
}
