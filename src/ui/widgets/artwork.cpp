/*
 * Draws the program's pictures in code. ProgramIcon loads the scalable icon from the resources or,
 * failing that, gathers every rendered file in the icons folder. The three banners share Banner,
 * which fills a gradient, lays the translucent step emblem over one end and writes a title and a
 * subtitle, either horizontally or rotated for the tall strip.
 */
#include "ui/widgets/artwork.h"

#include "core/program/product.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDeepBlue(24, 62, 120);
const QColor kSky(88, 160, 224);
const QColor kAmber(244, 170, 40);

void PaintSteps(QPainter& p, const QRectF& area, const QColor& fill)
{
    // A rising step chart: the program's emblem.
    static constexpr double kLevels[] = {0.25, 0.45, 0.35, 0.65, 0.85};
    // There are five equal steps across the area, and each level is a fraction of the height
    // measured from the bottom: level 0.25 in an area 100 px tall puts that step at bottom − 25.
    const double stepWidth = area.width() / std::size(kLevels);
    QPainterPath path;
    path.moveTo(area.bottomLeft());
    double x = area.left();
    for (const double level : kLevels) {
        const double y = area.bottom() - level * area.height();
        path.lineTo(x, y);
        x += stepWidth;
        path.lineTo(x, y);
    }
    // The path starts and ends on the bottom edge, so closing it fills everything under the steps.
    path.lineTo(area.bottomRight());
    path.closeSubpath();
    p.fillPath(path, fill);
}

} // namespace

QIcon ProgramIcon()
{
    // One drawing for every size: the window, the tray and the desktop's icon theme. Where Qt
    // SVG is missing the build renders it into PNGs of the usual sizes instead.
    const QString drawing = QStringLiteral(":/icons/quorvane.svg");
    if (QFile::exists(drawing))
        return QIcon(drawing);
    QIcon icon;
    const QDir rendered(QStringLiteral(":/icons"));
    // Every file in the folder becomes one size of the same icon, and QIcon picks the nearest size
    // when asked.
    for (const QString& name : rendered.entryList(QDir::Files))
        icon.addFile(rendered.filePath(name));
    return icon;
}

namespace {

QPixmap Banner(const QSize& logicalSize, qreal devicePixelRatio, const QColor& from,
    const QColor& to, const QString& title, const QString& subtitle, bool vertical)
{
    const QSize size = logicalSize.expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Both the logical and the physical size are kept at least 1×1, so a collapsed control still
    // gets a valid pixmap. For example, 200×40 at ratio 1.5 gives a 300×60 pixmap.
    QPixmap pixmap((QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1)));
    // Painted in logical pixels; the ratio gives the fine detail of a high-resolution screen.
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs top to bottom for the vertical strip and left to right otherwise.
    QLinearGradient gradient(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    p.fillRect(area, gradient);
    // The emblem takes the bottom 30 percent of a vertical strip or the right 28 percent of a wide
    // one.
    PaintSteps(p,
        vertical ? QRectF(0, area.height() * 0.7, area.width(), area.height() * 0.3)
                 : QRectF(area.width() * 0.72, 0, area.width() * 0.28, area.height()),
        QColor(255, 255, 255, 70));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    // A 200×40 wide banner gets 40 / 3 = 13 px text, while the floor of 8 px keeps very small
    // banners legible.
    font.setPixelSize(qMax(8, qMin(size.height(), size.width()) / (vertical ? 5 : 3)));
    p.setFont(font);
    if (vertical) {
        // The text is turned a quarter turn counter-clockwise about the centre, and the text area
        // swaps width and height so the lines run along the strip's length.
        p.translate(area.width() / 2, area.height() / 2);
        p.rotate(-90);
        const QRectF textArea(-area.height() / 2, -area.width() / 2, area.height(), area.width());
        p.drawText(textArea, Qt::AlignCenter, title + QLatin1Char('\n') + subtitle);
    } else {
        // The title area stops a quarter of the width short of the right edge, about where the
        // emblem begins.
        const QRectF textArea = area.adjusted(6, 2, -area.width() * 0.25, -2);
        p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, title);
        font.setBold(false);
        // The subtitle is two thirds of the title's size, at least 7 px, and sits in the bottom
        // right corner of the same area.
        font.setPixelSize(qMax(7, font.pixelSize() * 2 / 3));
        p.setFont(font);
        p.drawText(textArea, Qt::AlignBottom | Qt::AlignRight, subtitle);
    }
    return pixmap;
}

} // namespace

QPixmap MakerBanner(const QSize& size, qreal devicePixelRatio)
{
    return Banner(size, devicePixelRatio, kDeepBlue, kSky, kMakerName,
        QStringLiteral("Tools & Infos"), false);
}

QPixmap PartnerBanner(const QSize& size, qreal devicePixelRatio)
{
    return Banner(size, devicePixelRatio, QColor(150, 40, 40), kAmber, QStringLiteral("Magazin"),
        QStringLiteral("Programme"), false);
}

QPixmap AboutBanner(const QSize& size, qreal devicePixelRatio)
{
    return Banner(size, devicePixelRatio, kDeepBlue, kSky, QStringLiteral("Velmorin"),
        QStringLiteral("Software"), true);
}
