#include "core/evaluation/number_conversion.h"

#include <QVarLengthArray>
#include <QtGlobal>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Numbers of up to this many characters are read without touching the heap: the evaluation
// reads one per month.
constexpr qsizetype kInlineLength = 64;
using Characters = QVarLengthArray<char16_t, kInlineLength>;
using AsciiNumber = QVarLengthArray<char, kInlineLength>;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without its blanks; with commaIsPoint every comma as a point.
void Compact(QStringView text, bool commaIsPoint, Characters& out)
{
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (!IsBlank(c))
            out.append(commaIsPoint && c == u',' ? u'.' : c);
    }
}

int DigitValue(char16_t u, int radix)
{
    int value = 99;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < radix ? value : -1;
}

double RadixValue(const char16_t* digits, const char16_t* end, int radix)
{
    double value = 0;
    for (; digits != end; ++digits) {
        const int d = DigitValue(*digits, radix);
        if (d < 0)
            break;
        value = value * radix + d;
    }
    return value;
}

// The decimal order of magnitude m of a non-zero number collected below (its value lies in
// [10^(m-1), 10^m)), with the exponent part clamped so that it cannot overflow.
long long DecimalOrder(std::string_view number)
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

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

double DecimalValue(const char16_t* s, qsizetype n)
{
    // Collect the readable prefix as plain ASCII; std::from_chars then converts it without
    // looking at the locale.
    AsciiNumber number;
    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            number.append('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t u = s[i];
        if (IsDigit(u)) {
            number.append(char(u));
            digits = true;
        } else if (u == u'.' && !point) {
            number.append('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        // Kept only when digits follow.
        const qsizetype mantissa = number.size();
        number.append('e');
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            number.append(char(s[j++]));
        const qsizetype firstDigit = j;
        while (j < n && IsDigit(s[j]))
            number.append(char(s[j++]));
        if (j == firstDigit)
            number.resize(mantissa);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    Q_UNUSED(end);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double either way: the decimal order of magnitude says whether it grew
        // too large (infinity) or too small (zero). The exponent alone cannot tell, since
        // "1000…000e-5" with enough zeros is still huge.
        value = DecimalOrder(std::string_view(number.data(), size_t(number.size()))) > 0 ? HUGE_VAL
                                                                                         : 0.0;
        if (number.front() == '-')
            value = -value;
    }
    return value;
}

double CompactValue(const Characters& s)
{
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar radix = QChar(s[1]).toUpper();
        if (radix == QLatin1Char('H'))
            return RadixValue(s.data() + 2, s.data() + s.size(), 16);
        if (radix == QLatin1Char('O'))
            return RadixValue(s.data() + 2, s.data() + s.size(), 8);
    }
    return DecimalValue(s.data(), s.size());
}

} // namespace

double NumberPrefixValue(QStringView text)
{
    Characters s;
    Compact(text, false, s);
    return CompactValue(s);
}

float ValQX(QStringView text)
{
    // NumberPrefixValue always reads the point, whatever the user's number format says, so a
    // comma only has to become a point.
    Characters s;
    Compact(text, true, s);
    return SingleFromDouble(CompactValue(s));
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
