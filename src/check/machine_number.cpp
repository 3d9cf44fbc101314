#include "check/machine_number.h"

#include <charconv>
#include <cmath>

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
