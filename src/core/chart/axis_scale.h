#pragma once

// The value axis of the drawn chart: from 0 to `top` in `ticks` equal steps of 1, 2 or 5 times
// a power of ten, so that every gridline carries a round number.
struct AxisScale
{
    double top = 1;
    double step = 1;
    int ticks = 1;
};

// The smallest such scale that reaches at least `maximum`, with at most `maxTicks` steps.
// A maximum that is not positive or not finite gives the scale 0..1.
AxisScale NiceAxisScale(double maximum, int maxTicks = 5);
