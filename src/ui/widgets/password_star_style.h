#pragma once

#include <QProxyStyle>

// Shows every character of the password field as "*", whatever the platform style uses.
class PasswordStarStyle final : public QProxyStyle
{
public:
    explicit PasswordStarStyle(QObject* owner);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override;
};
