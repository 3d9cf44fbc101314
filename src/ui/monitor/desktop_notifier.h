#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One desktop notification.
struct DesktopNotification
{
    QString summary; // without the program's name: the desktop shows it beside
    QString body;
    bool critical = false; // the limit is reached: urgency critical
};

// A desktop notification: through the desktop's notification service
// (org.freedesktop.Notifications on the session bus) where there is one, else through the
// fallback (the tray icon's balloon). Never waits: the service's answer comes later, and a
// service that is missing, refuses, answers garbage or not in time hands the message to the
// fallback then. Whoever notifies learns whether it was shown, so that a notification that
// reached no one can be given again.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    // Shows the message another way; false when it could not (no tray).
    using Fallback = std::function<bool(const QString& summary, const QString& body)>;
    // Called once per Notify with whether the notification was shown.
    using Done = std::function<void(bool shown)>;

    explicit DesktopNotifier(Fallback fallback, QObject* parent = nullptr);

    void Notify(const DesktopNotification& notification, Done done = {});
    void Notify(const QString& summary, const QString& body)
    {
        Notify(DesktopNotification {summary, body, false});
    }

    // How long a service may take to answer before the fallback shows the message.
    void SetReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }

Q_SIGNALS:
    // Once per Notify that was shown: true when the service took it, false when the fallback
    // showed it.
    void Delivered(bool byService);
    // Once per Notify that neither the service nor the fallback could show.
    void Undelivered();
    // The user chose a notification of ours (its default action): open the window.
    void Chosen();

private:
    void UseFallback(const DesktopNotification& notification, const Done& done);

    Fallback m_fallback;
    int m_replyTimeoutMs = 10000;
};
