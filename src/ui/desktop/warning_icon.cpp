#include "ui/desktop/warning_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Where the tray and the desktop's notification list take their sizes from.
constexpr int kSizes[] = {16, 20, 22, 24, 32, 40, 48, 64, 128, 256};

QPixmap WithBadge(const QIcon& base, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    base.paint(&p, pixmap.rect());
    // The badge covers the lower right corner; its ring in the background colour keeps it
    // apart from the drawing beneath on any panel.
    const qreal diameter = size * 0.58;
    const QRectF badge(size - diameter, size - diameter, diameter, diameter);
    p.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
    p.setBrush(QColor(0xd3, 0x1f, 0x1f));
    p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
    // The "!" as two shapes, so that it does not depend on a font being there.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal stroke = qMax(1.5, diameter * 0.16);
    const qreal x = badge.center().x() - stroke / 2;
    p.drawRoundedRect(
        QRectF(x, badge.top() + diameter * 0.18, stroke, diameter * 0.42), stroke / 3, stroke / 3);
    p.drawEllipse(QRectF(x, badge.top() + diameter * 0.68, stroke, stroke));
    return pixmap;
}

} // namespace

QIcon WarningIcon(const QIcon& base)
{
    QIcon icon;
    for (const int size : kSizes)
        icon.addPixmap(WithBadge(base, size));
    return icon;
}
