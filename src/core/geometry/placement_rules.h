#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The placement record as read from the store, in twips; -1 marks a missing value.
struct StoredPlacement
{
    double top = -1;
    double left = -1;
    double width = -1;
    double height = -1;
};

// One stored value: the number in the user's number format (or with a point), -1 for a text
// that is not a finite number, so that a damaged entry counts as missing.
double StoredPlacementValue(const QString& text);

// The offset that centres a window of the given extent on the screen: the difference rounded
// to a whole number (halves to the even neighbour), then halved with the fraction dropped.
// Negative when the window is larger than the screen.
double CenteredOffset(double screenExtent, double windowExtent);
// The window's left (x) and top (y) when centred.
QPointF CenteredPosition(const QSizeF& screen, const QSizeF& window);

// Where the window goes and which stored sizes it takes.
struct PlacementDecision
{
    bool centred = false;
    QPointF position; // left (x) and top (y) of the outer frame
    std::optional<double> width; // set only when the stored width is taken
    std::optional<double> height;
};

// A position whose top-left corner lies on the screen is taken as stored, even when the window
// then reaches beyond an edge; a stored height or width only when it ends inside the screen
// from there (touching the edge counts), each judged on its own. Otherwise the window keeps
// its size and is centred.
PlacementDecision RestoredPlacement(
    const StoredPlacement& stored, const QSizeF& screen, const QSizeF& window);

// The window's outer rectangle (twips, counted from the screen's top-left corner) moved onto
// the screen, and shrunk to it where larger, but never below the minimum size. A window whose
// minimum is larger than the screen goes to the screen's top or left edge, so that its title
// bar and first controls can be reached. Each direction is judged on its own.
QRectF FittedOnScreen(const QRectF& window, const QSizeF& screen, const QSizeF& minimum);

// For a window system without global positions: the size is judged as if the window sat in
// the screen's top-left corner, so that a size that fits the screen is taken.
StoredPlacement WithoutPosition(const StoredPlacement& stored);
