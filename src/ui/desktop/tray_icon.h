#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <map>

class QIcon;
class QMenu;
class TrayAreaWatch;
class QWidget;

// The program's one icon in the notification area.
inline constexpr int kTrayIconId = 0;

// The icon in the notification area. A press of either mouse button on it is reported once
// through Pressed(); double clicks add nothing. Once a context menu is set, the right button
// opens it instead (tray_icon_display.cpp).
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // The shell's tooltip field holds 63 characters and the terminating zero.
    static constexpr int kToolTipCapacity = 63;

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // From here on the window receives the icon's notifications, until UnhookWindow.
    void HookWindow(QWidget* window);
    void UnhookWindow();
    // The tooltip is cut to 63 characters. Adding an id that is already there changes nothing.
    void TrayIconAdd(int iconId, const QIcon& icon, const QString& tooltip);
    void TrayIconRemove(int iconId);

    // The notification handler: the platform's activations arrive here.
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    bool IsHooked() const { return m_hooked; }
    QWidget* HookedWindow() const { return m_window; }
    bool HasIcon(int iconId) const { return m_icons.count(iconId) != 0; }
    // The tooltip as the icon carries it; empty when there is no such icon.
    QString ToolTip(int iconId) const;

    // The first 63 characters, without splitting a surrogate pair.
    static QString CutToolTip(const QString& tooltip);

    // The state at a glance (tray_icon_display.cpp). The menu, not owned, is given to every icon,
    // also to those added later; null takes it away.
    void SetContextMenu(QMenu* menu);
    void SetToolTip(int iconId, const QString& tooltip);
    void SetIcon(int iconId, const QIcon& icon);
    // A balloon message from the icon; false when there is no such icon to show it.
    bool ShowMessage(int iconId, const QString& title, const QString& text);

    // Whether the desktop has a notification area now. Many have none (or get one only when
    // their panel has started), so this is asked again whenever the area may have come or gone.
    bool Available() const { return m_available; }
    // How availability is found out; the desktop's own answer unless a test says otherwise.
    void SetAvailabilityCheck(std::function<bool()> check);

Q_SIGNALS:
    void Pressed();
    // A notification area appeared or went away.
    void AvailabilityChanged(bool available);

private:
    void CheckAvailability();

    std::function<bool()> m_availabilityCheck;
    bool m_available = false;
    TrayAreaWatch* m_watch;
    QPointer<QWidget> m_window;
    bool m_hooked = false;
    QPointer<QMenu> m_contextMenu;
    std::map<int, QSystemTrayIcon*> m_icons; // children of this object
};
