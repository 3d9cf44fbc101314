#pragma once

#include <QToolButton>

// A flat button that opens its menu at a press. The styles draw the menu's arrow into the
// button's lower right corner without counting it in the button's size, so the caption's last
// letter lay under the arrow; the button asks for room on both sides of its centred caption,
// so the caption ends before the arrow begins.
class MenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MenuButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int IndicatorRoom() const;
};
