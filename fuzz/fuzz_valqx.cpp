// ValQX on any text: the comma and the point are the same decimal separator, and the result
// is NumberPrefixValue rounded to single precision, infinite only beyond the float range.
#include "core/evaluation/number_conversion.h"
#include "fuzz_input.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const float value = ValQX(text);

    QString withPoints = text;
    withPoints.replace(QLatin1Char(','), QLatin1Char('.'));
    const float again = ValQX(withPoints);
    if (std::memcmp(&value, &again, sizeof value) != 0)
        abort();

    const double wide = NumberPrefixValue(withPoints);
    constexpr double kFloatOverflow = double(FLT_MAX) + 0x1p103;
    if (std::fabs(wide) < kFloatOverflow) {
        if (!(value == float(wide)) && !(value == 0 && wide == 0))
            abort();
    } else if (!std::isinf(value) || std::signbit(value) != std::signbit(wide)) {
        abort();
    }
    return 0;
}
