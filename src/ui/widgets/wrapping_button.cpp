#include "ui/widgets/wrapping_button.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Below this a caption is no longer readable; a button this small is a layout fault anyway.
constexpr double kSmallestPointSize = 5.0;

} // namespace

WrappingButton::WrappingButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{ }

int WrappingButton::CaptionFlags()
{
    return Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

QRect WrappingButton::CaptionRect() const
{
    // The style's contents rectangle keeps a margin meant for one line; two or three lines in
    // the design's 37 px need the whole inside of the frame.
    return rect().adjusted(3, 2, -3, -2);
}

QFont WrappingButton::CaptionFont() const
{
    const QRect room = CaptionRect();
    QFont candidate = font();
    double size = candidate.pointSizeF() > 0 ? candidate.pointSizeF() : 9.0;
    for (; size > kSmallestPointSize; size -= 0.25) {
        candidate.setPointSizeF(size);
        const QRectF needed
            = QFontMetricsF(candidate).boundingRect(QRectF(room), CaptionFlags(), text());
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return candidate;
    }
    candidate.setPointSizeF(kSmallestPointSize);
    return candidate;
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    int flags = CaptionFlags();
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    painter.setFont(CaptionFont());
    style()->drawItemText(
        &painter, CaptionRect(), flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}
