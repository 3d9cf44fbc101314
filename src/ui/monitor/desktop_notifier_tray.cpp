// Where Qt has no D-Bus (the Windows program), the tray icon's balloon is the notification.
#include "ui/monitor/desktop_notifier.h"

DesktopNotifier::DesktopNotifier(Fallback fallback, QObject* parent)
    : QObject(parent)
    , m_fallback(std::move(fallback))
{ }

void DesktopNotifier::Notify(const DesktopNotification& notification, Done done)
{
    UseFallback(notification, done);
}

void DesktopNotifier::UseFallback(const DesktopNotification& notification, const Done& done)
{
    const bool shown = m_fallback && m_fallback(notification.summary, notification.body);
    if (shown)
        Q_EMIT Delivered(false);
    else
        Q_EMIT Undelivered();
    if (done)
        done(shown);
}
