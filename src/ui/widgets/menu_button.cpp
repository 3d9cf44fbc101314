#include "ui/widgets/menu_button.h"

#include <QStyle>
#include <QStyleOptionToolButton>

MenuButton::MenuButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
}

int MenuButton::IndicatorRoom() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The caption is centred: the arrow's width on each side keeps it clear of the arrow.
    return 2 * style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
}

QSize MenuButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(IndicatorRoom(), 0);
}

QSize MenuButton::minimumSizeHint() const
{
    return QToolButton::minimumSizeHint() + QSize(IndicatorRoom(), 0);
}
