#pragma once

#include <QPushButton>

// A push button whose caption wraps onto several lines when the button is too narrow for it,
// as the about dialog's long captions need. Where even the wrapped caption would be cut off
// (a larger desktop font than the design's), it is drawn smaller until it fits. The "&"
// access key works as usual.
class WrappingButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

    // Where the caption is drawn, and the font it is drawn in.
    QRect CaptionRect() const;
    QFont CaptionFont() const;
    // The flags the caption is laid out with.
    static int CaptionFlags();

protected:
    void paintEvent(QPaintEvent* event) override;
};
