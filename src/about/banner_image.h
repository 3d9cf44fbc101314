#pragma once

#include <QLabel>

// A picture that acts as a link: a hand pointer, and a click signal on the left mouse button.
class BannerImage : public QLabel
{
    Q_OBJECT
public:
    explicit BannerImage(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
