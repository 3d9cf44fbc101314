#pragma once

#include <QRect>

#include <cmath>

// Design values are in twips: 15 twips make one logical pixel.
constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

inline double PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(
        TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
