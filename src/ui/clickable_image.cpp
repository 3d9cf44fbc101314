/*
 * A label that stretches its picture to fit and emits Clicked when a left-button release lands
 * inside it.
 */
#include "ui/clickable_image.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
    QLabel::mouseReleaseEvent(event);
}
