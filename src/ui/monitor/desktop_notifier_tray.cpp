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
