#pragma once

#include <QPushButton>

// A push button whose caption wraps onto several lines when the button is too narrow for it,
// as the dialog's long captions need. The "&" access key works as usual.
class WrappingButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
