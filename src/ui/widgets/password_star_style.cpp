#include "ui/widgets/password_star_style.h"

#include <QApplication>

PasswordStarStyle::PasswordStarStyle(QObject* owner)
    : QProxyStyle()
{
    // The widget does not own a style set with setStyle(); tie it to the field's lifetime.
    setParent(owner);
}

int PasswordStarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_LineEdit_PasswordCharacter)
        return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
