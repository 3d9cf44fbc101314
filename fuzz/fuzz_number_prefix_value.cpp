// NumberPrefixValue on any text: blanks anywhere do not matter, a comma ends the number, and
// a plain decimal number reads exactly as the C library reads it.
#include "core/evaluation/number_conversion.h"
#include "fuzz_input.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const double value = NumberPrefixValue(text);
    if (std::isnan(value))
        abort();

    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    if (!SameDouble(NumberPrefixValue(compact), value))
        abort();
    if (!SameDouble(NumberPrefixValue(text + QStringLiteral(",5") + text), value))
        abort();

    static const QRegularExpression plainDecimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (compact.size() < 4096 && plainDecimal.match(compact).hasMatch()) {
        const QByteArray ascii = compact.toLatin1();
        const double expected = std::strtod(ascii.constData(), nullptr);
        // Below the normal range the library gives a subnormal number, this reader gives 0.
        if (std::fpclassify(expected) != FP_SUBNORMAL && !SameDouble(value, expected))
            abort();
    }
    return 0;
}
