#include "ui/desktop/tray_area_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef QUORVANE_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif
#ifdef QUORVANE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#endif

namespace {

#ifdef QUORVANE_HAVE_XCB
// The screen of DISPLAY (":0.1" is screen 1), as the tray selection is per screen.
int DisplayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : std::atoi(display.constData() + dot + 1);
}

std::uint32_t InternAtom(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.constData()), nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}
#endif

} // namespace

TrayAreaWatch::TrayAreaWatch(QObject* parent)
    : QObject(parent)
{
    WatchX11();
    WatchDBus();
}

TrayAreaWatch::~TrayAreaWatch()
{
    if (m_connection != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayAreaWatch::WatchX11()
{
#ifdef QUORVANE_HAVE_XCB
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = DisplayScreen(); i > 0 && screens.rem > 1; --i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    m_connection = connection;
    m_root = screens.data->root;
    m_selection
        = InternAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(DisplayScreen()));
    m_manager = InternAtom(connection, "MANAGER");
    // A new notification area announces itself with a MANAGER message to the root window,
    // sent to those who listen for its structure events.
    AddStructureEvents(m_root);
    QCoreApplication::instance()->installNativeEventFilter(this);
    FollowOwner();
#endif
}

void TrayAreaWatch::FollowOwner()
{
#ifdef QUORVANE_HAVE_XCB
    // The owner may go between the question and the subscription: ask until the answer
    // stands, so that its going is never missed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const std::uint32_t owner = reply != nullptr ? reply->owner : 0;
        std::free(reply);
        if (owner == m_owner || owner == 0) {
            m_owner = owner;
            return;
        }
        m_owner = owner;
        AddStructureEvents(owner);
    }
#endif
}

void TrayAreaWatch::AddStructureEvents(std::uint32_t window)
{
#ifdef QUORVANE_HAVE_XCB
    // Add to what this connection already listens for there (Qt listens on the root window).
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    if (attributes == nullptr)
        return; // gone already
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    // Checked, so that a window gone meanwhile is no error for Qt to print.
    std::free(xcb_request_check(m_connection,
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask)));
#else
    Q_UNUSED(window);
#endif
}

bool TrayAreaWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef QUORVANE_HAVE_XCB
    if (m_connection == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window == m_root && client->type == m_manager && client->format == 32
            && client->data.data32[1] == m_selection) {
            FollowOwner();
            Q_EMIT Changed();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (m_owner != 0 && destroyed->window == m_owner) {
            m_owner = 0;
            FollowOwner();
            Q_EMIT Changed();
        }
        break;
    }
    default:
        break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false; // Qt sees every event as well
}

void TrayAreaWatch::WatchDBus()
{
#ifdef QUORVANE_HAVE_DBUS
    // Without a session bus of its own the library would try to start one.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    auto* watcher = new QDBusServiceWatcher(service, bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayAreaWatch::Changed);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayAreaWatch::Changed);
    for (const char* name : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.connect(service, QStringLiteral("/StatusNotifierWatcher"), service, QLatin1String(name),
            this, SLOT(OnStatusNotifierSignal()));
    }
#endif
}

void TrayAreaWatch::OnStatusNotifierSignal()
{
    Q_EMIT Changed();
}
