/*
 * Watches the StatusNotifierWatcher on the session bus and calls the given callback when its
 * service registers or unregisters, or when it reports a host coming or going. WatchStatusNotifier
 * first makes sure a session bus is reachable, then hands the connection to the watch object,
 * whose lifetime bounds the watching.
 */
#include "ui/desktop/tray_area_sources.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>

namespace {

class StatusNotifierWatch final : public QObject
{
    Q_OBJECT
public:
    StatusNotifierWatch(QDBusConnection bus, std::function<void()> changed)
        : m_changed(std::move(changed))
    {
        const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
        // Both registration and unregistration count, so a watcher appearing or vanishing alike
        // prompts a new question.
        auto* watcher = new QDBusServiceWatcher(service, bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_changed(); });
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_changed(); });
        for (const char* name :
            {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
            bus.connect(service, QStringLiteral("/StatusNotifierWatcher"), service,
                QLatin1String(name), this, SLOT(OnStatusNotifierSignal()));
        }
    }

private Q_SLOTS:
    void OnStatusNotifierSignal() { m_changed(); }

private:
    std::function<void()> m_changed;
};

} // namespace

std::unique_ptr<QObject> WatchStatusNotifier(std::function<void()> changed)
{
    // Without a session bus of its own the library would try to start one.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With no bus address set, the runtime directory must exist and hold a bus socket; otherwise
    // null comes back at once.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))))
        return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A bus that cannot be connected also yields null, so the caller gets no watch.
    if (!bus.isConnected())
        return nullptr;
    return std::make_unique<StatusNotifierWatch>(bus, std::move(changed));
}

#include "status_notifier_watch_dbus.moc"
