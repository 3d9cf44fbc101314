#pragma once

#include <QObject>
#include <QString>

#include <functional>

// A desktop notification: through the desktop's notification service
// (org.freedesktop.Notifications on the session bus) where there is one, else through the
// fallback (the tray icon's balloon). Never waits: the service's answer comes later, and a
// service that is missing or refuses hands the message to the fallback then.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    using Fallback = std::function<void(const QString& summary, const QString& body)>;

    explicit DesktopNotifier(Fallback fallback, QObject* parent = nullptr);

    void Notify(const QString& summary, const QString& body);

Q_SIGNALS:
    // Once per Notify: true when the service took it, false when the fallback showed it.
    void Delivered(bool byService);

private:
    void UseFallback(const QString& summary, const QString& body);

    Fallback m_fallback;
};
