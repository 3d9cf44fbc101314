#pragma once

#include <QLabel>

#include <functional>

// A banner picture, stretched to the control, that reports a click.
class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    // Draws the picture for a size in logical pixels at a device pixel ratio.
    using Artwork = std::function<QPixmap(const QSize& size, qreal devicePixelRatio)>;

    explicit ClickableImage(QWidget* parent = nullptr);

    // The picture is drawn by the artwork at the control's size and the screen's pixel
    // ratio, and drawn again when either changes, so it stays sharp on high-resolution
    // screens instead of being stretched from a small pixmap.
    void SetArtwork(Artwork artwork);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawArtwork();

    Artwork m_artwork;
};
