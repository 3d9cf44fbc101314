/*
 * Works out where a window goes on a screen. It reads stored placement numbers, restores a stored
 * corner and size where they fit, centres the window otherwise, and clamps a rectangle onto the
 * screen one axis at a time.
 */
#include "core/geometry/placement_rules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// Tries the system locale first, then the C locale, so "1.5" still reads under a locale that uses
// a decimal comma; -1 when neither reads it or the value is not finite.
double StoredPlacementValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::system().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    return ok && std::isfinite(value) ? value : -1;
}

namespace {

double RoundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace

double CenteredOffset(double screenExtent, double windowExtent)
{
    // For example, 1920 - 801 = 1119, and halving that gives 559.5, truncated to 559; a negative
    // difference truncates towards zero.
    return std::trunc(RoundHalfToEven(screenExtent - windowExtent) / 2);
}

QPointF CenteredPosition(const QSizeF& screen, const QSizeF& window)
{
    return QPointF(CenteredOffset(screen.width(), window.width()),
        CenteredOffset(screen.height(), window.height()));
}

PlacementDecision RestoredPlacement(
    const StoredPlacement& stored, const QSizeF& screen, const QSizeF& window)
{
    const double screenWidth = screen.width();
    const double screenHeight = screen.height();
    PlacementDecision decision;
    // An off-screen corner discards the stored size as well and centres the window.
    const bool cornerOnScreen = stored.top >= 0 && stored.top < screenHeight && stored.left >= 0
        && stored.left < screenWidth;
    if (!cornerOnScreen) {
        decision.centred = true;
        decision.position = CenteredPosition(screen, window);
        return decision;
    }
    decision.position = QPointF(stored.left, stored.top);
    // Each dimension is kept only when it is positive and ends within the screen.
    if (stored.height > 0 && stored.top + stored.height <= screenHeight)
        decision.height = stored.height;
    if (stored.width > 0 && stored.left + stored.width <= screenWidth)
        decision.width = stored.width;
    return decision;
}

namespace {

struct Span
{
    double start;
    double extent;
};

Span FittedSpan(Span window, double screen, double minimum)
{
    // The minimum wins over the screen size, and the start then moves back so the window ends at
    // the screen edge, but never below 0: with a start of 900, an extent of 300 and a screen of
    // 1000, the start becomes 700.
    window.extent = std::max(std::min(window.extent, screen), minimum);
    window.start = std::max(std::min(window.start, screen - window.extent), 0.0);
    return window;
}

} // namespace

QRectF FittedOnScreen(const QRectF& window, const QSizeF& screen, const QSizeF& minimum)
{
    const Span x = FittedSpan({window.left(), window.width()}, screen.width(), minimum.width());
    const Span y = FittedSpan({window.top(), window.height()}, screen.height(), minimum.height());
    return QRectF(x.start, y.start, x.extent, y.extent);
}

StoredPlacement WithoutPosition(const StoredPlacement& stored)
{
    StoredPlacement sizeOnly = stored;
    sizeOnly.top = 0;
    sizeOnly.left = 0;
    return sizeOnly;
}
