#include "ui/window/window_placement.h"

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
const QString kKeptName = QStringLiteral("quorvane_kept_placement");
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
    // Kept wholly on the screen: moved in, and shrunk where larger (not below the minimum).
    bool fit = false;
    QPointF position;
    std::optional<double> width;
    std::optional<double> height;
};

// What Apply did: the outer frame it asked for, in pixels, and whether keeping the window on
// the screen changed it.
struct Applied
{
    QRect outer;
    bool moved = false;
    bool fitted = false;
};

Applied Apply(QWidget& window, const Target& target)
{
    const QMargins frame = FrameMargins(window);
    QSize inner = window.size();
    if (target.width)
        inner.setWidth(TwipsToPixels(*target.width) - frame.left() - frame.right());
    if (target.height)
        inner.setHeight(TwipsToPixels(*target.height) - frame.top() - frame.bottom());
    const QRect screen = ScreenPixels();
    QPointF position = target.position;
    if (target.centred)
        position = CenteredPosition(TwipsSize(screen.size()), TwipsSize(inner.grownBy(frame)));
    Applied applied;
    if (target.fit) {
        // Without known positions only the size can be kept within the screen.
        const QRectF outer(target.move ? position : QPointF(), TwipsSize(inner.grownBy(frame)));
        const QRectF onScreen = FittedOnScreen(
            outer, TwipsSize(screen.size()), TwipsSize(window.minimumSize().grownBy(frame)));
        if (onScreen != outer) {
            applied.fitted = true;
            position = onScreen.topLeft();
            inner = QSize(TwipsToPixels(onScreen.width()), TwipsToPixels(onScreen.height()))
                        .shrunkBy(frame);
        }
    }
    if (inner != window.size())
        window.resize(inner);
    applied.outer = QRect(QPoint(), inner.grownBy(frame));
    if (!target.move)
        return applied;
    // For a top-level window, move() places the outer frame.
    const QPoint outerTopLeft
        = screen.topLeft() + QPoint(TwipsToPixels(position.x()), TwipsToPixels(position.y()));
    if (window.frameGeometry().topLeft() != outerTopLeft)
        window.move(outerTopLeft);
    applied.outer.moveTopLeft(outerTopLeft);
    applied.moved = true;
    return applied;
}

// A window that was moved in or shrunk to fit this screen stands elsewhere than the stored
// values say. Until the user moves or resizes it, those values stay as they are, so that the
// window goes back to its place on the larger screen it was left on.
class KeptPlacement final : public QObject
{
public:
    KeptPlacement(QWidget& window, const QRect& outer)
        : QObject(&window)
        , m_window(window)
        , m_outer(outer)
    {
        setObjectName(kKeptName);
    }

    bool StillPlaced(PositionMode mode) const
    {
        const QRect frame = m_window.frameGeometry();
        return mode == PositionMode::Known ? frame == m_outer : frame.size() == m_outer.size();
    }

private:
    QWidget& m_window;
    QRect m_outer;
};

KeptPlacement* Kept(const QWidget& window)
{
    return dynamic_cast<KeptPlacement*>(
        window.findChild<QObject*>(kKeptName, Qt::FindDirectChildrenOnly));
}

// A window placed before it is shown has no frame yet: a stored outer size would become its
// inside size, and the window would grow by its frame at every start; a centred one would sit
// off centre. Window managers add the frame after the window appeared, often a while later.
// This keeps the target and applies it again whenever the frame changes, until it is known or
// the wait is over.
class PendingPlacement final : public QObject
{
public:
    PendingPlacement(QWidget& window, const Target& target, const std::optional<Applied>& applied)
        : QObject(&window)
        , m_window(window)
        , m_target(target)
        , m_applied(applied.value_or(Applied {}))
    {
        setObjectName(kPendingName);
        window.installEventFilter(this);
        if (window.isVisible() && !window.isMinimized())
            Shown();
    }

    const Target& Wanted() const { return m_target; }
    // Whether the window was last placed elsewhere than the stored values say, to fit the screen.
    bool Fitted() const { return m_applied.fitted; }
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
                Finish(false);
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
        if (frame != m_frame || !m_appliedOnce) {
            m_frame = frame;
            m_appliedOnce = true;
            m_applied = Apply(m_window, m_target);
            if (m_applied.moved)
                m_placedAt = m_applied.outer.topLeft();
        }
        if (!frame.isNull())
            Finish();
    }

    void Finish(bool placed = true)
    {
        if (m_done)
            return;
        m_done = true;
        if (placed && Fitted())
            new KeptPlacement(m_window, m_applied.outer);
        m_window.removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

    QWidget& m_window;
    Target m_target;
    Applied m_applied;
    QMargins m_frame;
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
    delete Kept(window);
    std::optional<Applied> applied;
    if (!window.isMinimized())
        applied = Apply(window, target);
    // Shown and framed already (or never to be framed): nothing to wait for.
    if (window.isVisible() && !FrameMargins(window).isNull()) {
        if (applied && applied->fitted)
            new KeptPlacement(window, applied->outer);
        return;
    }
    new PendingPlacement(window, target, applied);
}

// Whether saving is to leave the stored values as they are (see KeptPlacement).
bool KeepsStoredValues(const QWidget& window, PositionMode mode)
{
    if (const PendingPlacement* pending = Pending(window))
        return pending->Fitted() && !pending->MovedElsewhere();
    KeptPlacement* kept = Kept(window);
    if (kept == nullptr)
        return false;
    if (kept->StillPlaced(mode))
        return true;
    // Moved or resized by the user: from now on the window's own place is the one to keep.
    delete kept;
    return false;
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
    if (KeepsStoredValues(window, mode))
        return;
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
    target.fit = true;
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
