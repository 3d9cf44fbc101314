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
// How long a service may take to answer before the fallback shows the message.
constexpr int kReplyTimeoutMs = 10000;

} // namespace

DesktopNotifier::DesktopNotifier(Fallback fallback, QObject* parent)
    : QObject(parent)
    , m_fallback(std::move(fallback))
{ }

void DesktopNotifier::Notify(const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        UseFallback(summary, body);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
        QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    // The desktop entry's name lets the desktop group it with the program and find its icon.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quorvane"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1))); // normal
    call << QString(kProductName) << uint(0) << QStringLiteral("quorvane") << summary << body
         << QStringList() << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, summary, body](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError()) {
                UseFallback(summary, body);
                return;
            }
            Q_EMIT Delivered(true);
        });
}

void DesktopNotifier::UseFallback(const QString& summary, const QString& body)
{
    if (m_fallback)
        m_fallback(summary, body);
    Q_EMIT Delivered(false);
}
