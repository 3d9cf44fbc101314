/*
 * Shows the picture an artwork callback draws and emits Clicked. The picture is redrawn when the
 * artwork is set, on each resize, and before any paint whose pixmap no longer matches the
 * control's size or pixel ratio.
 */
#include "ui/widgets/clickable_image.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::SetArtwork(Artwork artwork)
{
    m_artwork = std::move(artwork);
    DrawArtwork();
}

void ClickableImage::DrawArtwork()
{
    if (m_artwork)
        setPixmap(m_artwork(size(), devicePixelRatioF()));
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only inside the control, so pressing and dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    DrawArtwork();
}

void ClickableImage::paintEvent(QPaintEvent* event)
{
    // Moving to a screen of another pixel ratio is noticed here, before the first paint there.
    if (m_artwork
        && (!qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF())
            || pixmap().deviceIndependentSize() != QSizeF(size())))
        DrawArtwork();
    QLabel::paintEvent(event);
}
