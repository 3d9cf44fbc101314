// Where Qt has no D-Bus (the Windows program), the tray icon's balloon is the notification.
#include "ui/monitor/desktop_notifier.h"

DesktopNotifier::DesktopNotifier(Fallback fallback, QObject* parent)
    : QObject(parent)
    , m_fallback(std::move(fallback))
{ }

void DesktopNotifier::Notify(const QString& summary, const QString& body)
{
    UseFallback(summary, body);
}

void DesktopNotifier::UseFallback(const QString& summary, const QString& body)
{
    if (m_fallback)
        m_fallback(summary, body);
    Q_EMIT Delivered(false);
}
