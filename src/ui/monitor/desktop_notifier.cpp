// What both notifiers share: the tray icon's balloon where the desktop's service is missing.
#include "ui/monitor/desktop_notifier.h"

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
