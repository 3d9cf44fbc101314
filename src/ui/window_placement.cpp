#include "ui/window_placement.h"

#include "core/geometry/placement_rules.h"
#include "core/geometry/twips.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

const QString kPendingName = QStringLiteral("quorvane_pending_placement");
// How long after the first show a window manager may take to report the frame. Only an upper
// bound: the placement is applied as soon as the frame is known.
constexpr int kFrameWaitMs = 3000;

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

// What the window's frame adds to its inside; nothing until the window manager has framed it.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// Where a window is to go, in twips: a position (or the centre) and the outer sizes to take.
struct Target
{
    bool centred = false;
    bool move = true;
    QPointF position;
    std::optional<double> width;
    std::optional<double> height;
};

// Returns the outer top-left the window was sent to, when it was moved.
std::optional<QPoint> Apply(QWidget& window, const Target& target)
{
    const QMargins frame = FrameMargins(window);
    QSize inner = window.size();
    if (target.width)
        inner.setWidth(TwipsToPixels(*target.width) - frame.left() - frame.right());
    if (target.height)
        inner.setHeight(TwipsToPixels(*target.height) - frame.top() - frame.bottom());
    if (inner != window.size())
        window.resize(inner);
    if (!target.move)
        return std::nullopt;
    const QRect screen = ScreenPixels();
    QPointF position = target.position;
    if (target.centred) {
        const QSize outer = inner.grownBy(frame);
        position = CenteredPosition(TwipsSize(screen.size()), TwipsSize(outer));
    }
    // For a top-level window, move() places the outer frame.
    const QPoint outerTopLeft
        = screen.topLeft() + QPoint(TwipsToPixels(position.x()), TwipsToPixels(position.y()));
    if (window.frameGeometry().topLeft() != outerTopLeft)
        window.move(outerTopLeft);
    return outerTopLeft;
}

// A window placed before it is shown has no frame yet: a stored outer size would become its
// inside size, and the window would grow by its frame at every start; a centred one would sit
// off centre. Window managers add the frame after the window appeared, often a while later.
// This keeps the target and applies it again whenever the frame changes, until it is known or
// the wait is over.
class PendingPlacement final : public QObject
{
public:
    PendingPlacement(QWidget& window, const Target& target)
        : QObject(&window)
        , m_window(window)
        , m_target(target)
    {
        setObjectName(kPendingName);
        window.installEventFilter(this);
        if (window.isVisible() && !window.isMinimized())
            Shown();
    }

    const Target& Wanted() const { return m_target; }
    // Whether the window, on screen, now stands somewhere other than where it was put: the
    // user or another program moved it, and that place is the one to keep.
    bool MovedElsewhere() const
    {
        return m_placedAt && m_window.isVisible() && !m_window.isMinimized()
            && m_window.frameGeometry().topLeft() != *m_placedAt;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!m_window.isMinimized())
                Shown();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_shown)
                QTimer::singleShot(0, this, [this] { Reapply(); });
            break;
        case QEvent::WindowStateChange:
            // Maximized by the user: the stored size is no longer wanted.
            if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                Finish();
            else if (m_window.isVisible() && !m_window.isMinimized())
                Shown();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Placing a minimized window would make some window managers restore it (openbox does),
    // so the wait begins when the window is first on screen as a normal window.
    void Shown()
    {
        if (!m_shown) {
            m_shown = true;
            QTimer::singleShot(kFrameWaitMs, this, [this] { Finish(); });
        }
        // The window system reports the first frame from the event loop.
        QTimer::singleShot(0, this, [this] { Reapply(); });
    }

    void Reapply()
    {
        if (m_done || !m_window.isVisible() || m_window.isMinimized())
            return;
        const QMargins frame = FrameMargins(m_window);
        if (frame != m_applied || !m_appliedOnce) {
            m_applied = frame;
            m_appliedOnce = true;
            m_placedAt = Apply(m_window, m_target);
        }
        if (!frame.isNull())
            Finish();
    }

    void Finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_window.removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

    QWidget& m_window;
    Target m_target;
    QMargins m_applied;
    std::optional<QPoint> m_placedAt;
    bool m_appliedOnce = false;
    bool m_shown = false;
    bool m_done = false;
};

PendingPlacement* Pending(const QWidget& window)
{
    return dynamic_cast<PendingPlacement*>(
        window.findChild<QObject*>(kPendingName, Qt::FindDirectChildrenOnly));
}

void Place(QWidget& window, const Target& target)
{
    delete Pending(window);
    if (!window.isMinimized())
        Apply(window, target);
    // Shown and framed already (or never to be framed): nothing to wait for.
    if (window.isVisible() && !FrameMargins(window).isNull())
        return;
    new PendingPlacement(window, target);
}

} // namespace

PositionMode CurrentPositionMode()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        ? PositionMode::Unknown
        : PositionMode::Known;
}

void SaveWindowPlacement(QWidget& window, PositionMode mode)
{
    const QRect frame = window.frameGeometry().translated(-ScreenPixels().topLeft());
    double top = PixelsToTwips(frame.top());
    double left = PixelsToTwips(frame.left());
    double width = PixelsToTwips(frame.width());
    double height = PixelsToTwips(frame.height());
    // Not yet framed (a hidden autostart run, or closed at once): the place it is meant to
    // have is what the user last saw.
    const PendingPlacement* pending = Pending(window);
    if (pending && !pending->MovedElsewhere()) {
        const Target& wanted = pending->Wanted();
        if (!wanted.centred && wanted.move) {
            top = wanted.position.y();
            left = wanted.position.x();
        }
        width = wanted.width.value_or(width);
        height = wanted.height.value_or(height);
    }
    // One write for the four values; none when the window has not moved since the last save
    // (the exit saves the placement more than once).
    const SettingsBatch batch;
    if (mode == PositionMode::Known) {
        StoreSetting(Setting::Top, top);
        StoreSetting(Setting::Left, left);
    }
    StoreSetting(Setting::Width, width);
    StoreSetting(Setting::Height, height);
}

void RestoreWindowPlacement(QWidget& window, PositionMode mode)
{
    StoredPlacement stored;
    stored.top = StoredPlacementValue(StoredSetting(Setting::Top));
    stored.left = StoredPlacementValue(StoredSetting(Setting::Left));
    stored.width = StoredPlacementValue(StoredSetting(Setting::Width));
    stored.height = StoredPlacementValue(StoredSetting(Setting::Height));

    const QRect screen = ScreenPixels();
    if (screen.isEmpty())
        return;
    if (mode == PositionMode::Unknown)
        stored = WithoutPosition(stored);
    const PlacementDecision decision = RestoredPlacement(
        stored, TwipsSize(screen.size()), TwipsSize(window.frameGeometry().size()));
    Target target;
    target.centred = decision.centred;
    target.position = decision.position;
    target.width = decision.width;
    target.height = decision.height;
    // The compositor places the window; asking for a place would be ignored or misplace it.
    target.move = mode == PositionMode::Known;
    Place(window, target);
    window.update();
}

void CenterOnScreen(QWidget& window)
{
    if (ScreenPixels().isEmpty())
        return;
    Target target;
    target.centred = true;
    Place(window, target);
}
