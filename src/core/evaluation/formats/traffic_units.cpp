#include "core/evaluation/formats/traffic_units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr qsizetype kMaxDigits = 15; // exact in a double

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsGroupMark(QChar c)
{
    return c == u'.' || c == u',' || c == u' ' || c == u'\'' || c == QChar(0xA0)
        || c == QChar(0x202F);
}

// The power of 1024 a unit stands for; -1 for no unit known.
int UnitPower(QStringView unit)
{
    struct Unit
    {
        QStringView name;
        int power;
    };
    static constexpr std::array<Unit, 18> kUnits {{
        {u"", 0},
        {u"b", 0},
        {u"byte", 0},
        {u"bytes", 0},
        {u"o", 0},
        {u"octets", 0},
        {u"kb", 1},
        {u"kib", 1},
        {u"ko", 1},
        {u"mb", 2},
        {u"mib", 2},
        {u"mo", 2},
        {u"gb", 3},
        {u"gib", 3},
        {u"go", 3},
        {u"tb", 4},
        {u"tib", 4},
        {u"to", 4},
    }};
    for (const Unit& known : kUnits) {
        if (unit.compare(known.name, Qt::CaseInsensitive) == 0)
            return known.power;
    }
    return -1;
}

} // namespace

std::optional<double> WholeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    double value = 0;
    for (const QChar c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<double> SizeInBytes(QStringView text)
{
    text = text.trimmed();
    qsizetype numberEnd = 0;
    while (numberEnd < text.size() && (IsDigit(text[numberEnd]) || IsGroupMark(text[numberEnd])))
        ++numberEnd;
    QStringView number = text.left(numberEnd).trimmed();
    const int power = UnitPower(text.mid(numberEnd).trimmed());
    if (number.isEmpty() || !IsDigit(number.front()) || !IsDigit(number.back()) || power < 0)
        return std::nullopt;

    // The last point or comma is the decimal mark unless exactly three digits follow it and it
    // is the only kind of mark: then it groups thousands (sizes are written with two decimals).
    const qsizetype lastPoint = number.lastIndexOf(u'.');
    const qsizetype lastComma = number.lastIndexOf(u',');
    qsizetype decimal = std::max(lastPoint, lastComma);
    const bool oneKindOfMark = (lastPoint >= 0) != (lastComma >= 0);
    if (decimal >= 0 && oneKindOfMark && number.size() - decimal - 1 == 3)
        decimal = -1;
    double value = 0;
    double scale = 1;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        if (i == decimal)
            continue;
        if (!IsDigit(c)) {
            // A mark that groups must sit before three digits and never after the decimal mark.
            if (decimal >= 0 && i > decimal)
                return std::nullopt;
            continue;
        }
        if (++digits > kMaxDigits)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (decimal >= 0 && i > decimal)
            scale *= 10;
    }
    const double bytes = value / scale * std::pow(1024.0, power);
    return std::isfinite(bytes) ? std::optional<double>(bytes) : std::nullopt;
}
