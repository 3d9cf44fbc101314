/*
 * Gives BannerImage a hand cursor and emits clicked only when a left-button release lands inside
 * the label, so dragging off cancels.
 */
#include "about/banner_image.h"

#include <QMouseEvent>

BannerImage::BannerImage(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void BannerImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}
