/*
 * Tries steps of 1, 2 and 5 times rising powers of ten, starting from the power at or below
 * maximum/maxTicks, and keeps the first step that fits.
 */
#include "core/chart/axis_scale.h"

#include <algorithm>
#include <cmath>

AxisScale NiceAxisScale(double maximum, int maxTicks)
{
    maxTicks = std::max(maxTicks, 1);
    if (!(maximum > 0) || !std::isfinite(maximum))
        return AxisScale();
    const double rough = maximum / maxTicks;
    double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * magnitude;
            // For 1170 with 5 ticks the magnitude is 100: steps 100 and 200 need 12 and 6 ticks,
            // while 500 needs 3, giving a top of 1500.
            const double ticks = std::ceil(maximum / step - 1e-9);
            // Near the top of the float range the product can overflow; take the next step.
            if (ticks <= maxTicks && std::isfinite(step * ticks))
                return AxisScale {step * ticks, step, int(std::max(ticks, 1.0))};
        }
        magnitude *= 10;
        if (!std::isfinite(magnitude))
            return AxisScale {maximum, maximum, 1};
    }
}
