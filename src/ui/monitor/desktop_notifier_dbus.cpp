#include "ui/monitor/desktop_notifier.h"

#include "core/program/product.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
const char kInterface[] = "org.freedesktop.Notifications";
const QString kDefaultAction = QStringLiteral("default");

} // namespace

// The ids the service gave our notifications, to know which chosen notification is ours.
class NotificationIds : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QList<uint> ids;

public Q_SLOTS:
    void ActionInvoked(uint id, const QString& action)
    {
        if (action == kDefaultAction && ids.contains(id))
            Q_EMIT Chosen();
    }

Q_SIGNALS:
    void Chosen();
};

DesktopNotifier::DesktopNotifier(Fallback fallback, QObject* parent)
    : QObject(parent)
    , m_fallback(std::move(fallback))
{ }

void DesktopNotifier::Notify(const DesktopNotification& notification, Done done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        UseFallback(notification, done);
        return;
    }
    auto* ids = findChild<NotificationIds*>();
    if (!ids) {
        ids = new NotificationIds(this);
        connect(ids, &NotificationIds::Chosen, this, &DesktopNotifier::Chosen);
        bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
            QString::fromLatin1(kInterface), QStringLiteral("ActionInvoked"), ids,
            SLOT(ActionInvoked(uint, QString)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
        QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    // The desktop entry's name lets the desktop group it with the program and find its icon.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quorvane"));
    hints.insert(QStringLiteral("urgency"),
        QVariant::fromValue(uchar(notification.critical ? 2 : 1))); // critical or normal
    // A service without actions ignores the default action; with them, choosing the
    // notification opens the window.
    const QStringList actions {kDefaultAction, QStringLiteral("Fenster anzeigen")};
    call << QString(kProductName) << uint(0) << QStringLiteral("quorvane") << notification.summary
         << notification.body << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, m_replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, notification, done, ids](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            // A reply that is no id (wrong type, an error, none in time) is no notification.
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError()) {
                UseFallback(notification, done);
                return;
            }
            ids->ids.append(reply.value());
            Q_EMIT Delivered(true);
            if (done)
                done(true);
        });
}

#include "desktop_notifier_dbus.moc"
