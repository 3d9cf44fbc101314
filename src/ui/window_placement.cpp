#include "ui/window_placement.h"
#include "core/settings_keys.h"

#include "core/placement_rules.h"
#include "core/settings_store.h"
#include "core/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

const QString kPendingName = QStringLiteral("quorvane_pending_placement");

// The whole primary screen, taskbar included; stored positions count from its top-left corner.
QRect ScreenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QSizeF TwipsSize(const QSize& pixels)
{
    return QSizeF(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

// What the window's frame adds to its inside; nothing until the window system has shown it.
QSize FrameExtra(const QWidget& window)
{
    return window.frameGeometry().size() - window.size();
}

void SetOuterSize(QWidget& window, std::optional<double> width, std::optional<double> height)
{
    const QSize extra = FrameExtra(window);
    QSize inner = window.size();
    if (width)
        inner.setWidth(TwipsToPixels(*width) - extra.width());
    if (height)
        inner.setHeight(TwipsToPixels(*height) - extra.height());
    if (inner != window.size())
        window.resize(inner);
}

// A window restored before it was ever shown has no frame yet, so a stored outer size would
// become its inside size and the window would grow by its frame at every start. This keeps
// the stored size until the first show, then applies it again with the frame known.
class PendingOuterSize final : public QObject
{
public:
    PendingOuterSize(QWidget& window, std::optional<double> width, std::optional<double> height)
        : QObject(&window)
        , m_window(window)
        , m_width(width)
        , m_height(height)
    {
        setObjectName(kPendingName);
        window.installEventFilter(this);
    }

    std::optional<double> Width() const { return m_width; }
    std::optional<double> Height() const { return m_height; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_window.removeEventFilter(this);
            // One turn of the event loop lets the window system report the frame.
            QTimer::singleShot(0, this, [this] {
                SetOuterSize(m_window, m_width, m_height);
                setObjectName(QString());
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& m_window;
    std::optional<double> m_width;
    std::optional<double> m_height;
};

PendingOuterSize* Pending(const QWidget& window)
{
    return dynamic_cast<PendingOuterSize*>(
        window.findChild<QObject*>(kPendingName, Qt::FindDirectChildrenOnly));
}

} // namespace

void SaveWindowPlacement(QWidget& window)
{
    const QRect frame = window.frameGeometry().translated(-ScreenPixels().topLeft());
    double width = PixelsToTwips(frame.width());
    double height = PixelsToTwips(frame.height());
    // Never shown since the restore (a hidden autostart run): its frame is still unknown, and
    // the restored size is what the user last saw.
    if (const PendingOuterSize* pending = Pending(window)) {
        width = pending->Width().value_or(width);
        height = pending->Height().value_or(height);
    }
    StoreSetting(Setting::Top, PixelsToTwips(frame.top()));
    StoreSetting(Setting::Left, PixelsToTwips(frame.left()));
    StoreSetting(Setting::Width, width);
    StoreSetting(Setting::Height, height);
}

void RestoreWindowPlacement(QWidget& window)
{
    StoredPlacement stored;
    stored.top = StoredPlacementValue(StoredSetting(Setting::Top));
    stored.left = StoredPlacementValue(StoredSetting(Setting::Left));
    stored.width = StoredPlacementValue(StoredSetting(Setting::Width));
    stored.height = StoredPlacementValue(StoredSetting(Setting::Height));

    const QRect screen = ScreenPixels();
    if (screen.isEmpty())
        return;
    const PlacementDecision decision = RestoredPlacement(
        stored, TwipsSize(screen.size()), TwipsSize(window.frameGeometry().size()));
    // For a top-level window, move() places the outer frame.
    window.move(screen.topLeft()
        + QPoint(TwipsToPixels(decision.position.x()), TwipsToPixels(decision.position.y())));
    SetOuterSize(window, decision.width, decision.height);

    delete Pending(window);
    if ((decision.width || decision.height) && !window.isVisible() && FrameExtra(window).isNull())
        new PendingOuterSize(window, decision.width, decision.height);
    window.update();
}

void CenterOnScreen(QWidget& window)
{
    const QRect screen = ScreenPixels();
    if (screen.isEmpty())
        return;
    const QPointF position
        = CenteredPosition(TwipsSize(screen.size()), TwipsSize(window.frameGeometry().size()));
    window.move(
        screen.topLeft() + QPoint(TwipsToPixels(position.x()), TwipsToPixels(position.y())));
}
