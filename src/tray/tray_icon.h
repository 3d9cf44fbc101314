#pragma once

#include <QObject>
#include <QString>

class QIcon;
class QWidget;

// The icon in the notification area. A press of either mouse button on it is reported once
// through Pressed(); double clicks add nothing, and there is no context menu.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // From here on the window receives the icon's notifications, until UnhookWindow.
    void HookWindow(QWidget* window);
    void UnhookWindow();
    // The tooltip is cut to 63 characters.
    void TrayIconAdd(int iconId, const QIcon& icon, const QString& tooltip);
    void TrayIconRemove(int iconId);

Q_SIGNALS:
    void Pressed();
};
