#include "ui/desktop/tray_area_sources.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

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

class TraySelectionWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    TraySelectionWatch(
        xcb_connection_t* connection, std::uint32_t root, std::function<void()> changed)
        : m_connection(connection)
        , m_root(root)
        , m_selection(
              InternAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(DisplayScreen())))
        , m_manager(InternAtom(connection, "MANAGER"))
        , m_changed(std::move(changed))
    {
        // A new notification area announces itself with a MANAGER message to the root
        // window, sent to those who listen for its structure events.
        AddStructureEvents(m_root);
        QCoreApplication::instance()->installNativeEventFilter(this);
        FollowOwner();
    }
    ~TraySelectionWatch() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* client = static_cast<const xcb_client_message_event_t*>(message);
            if (client->window == m_root && client->type == m_manager && client->format == 32
                && client->data.data32[1] == m_selection) {
                FollowOwner();
                m_changed();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (m_owner != 0 && destroyed->window == m_owner) {
                m_owner = 0;
                FollowOwner();
                m_changed();
            }
            break;
        }
        default:
            break;
        }
        return false; // Qt sees every event as well
    }

private:
    void FollowOwner()
    {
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
    }

    void AddStructureEvents(std::uint32_t window)
    {
        // Add to what this connection already listens for there (Qt listens on the root
        // window).
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        if (attributes == nullptr)
            return; // gone already
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::free(attributes);
        // Checked, so that a window gone meanwhile is no error for Qt to print.
        std::free(xcb_request_check(m_connection,
            xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask)));
    }

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    std::uint32_t m_selection;
    std::uint32_t m_manager;
    std::uint32_t m_owner = 0;
    std::function<void()> m_changed;
};

} // namespace

std::unique_ptr<QObject> WatchTraySelection(std::function<void()> changed)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = DisplayScreen(); i > 0 && screens.rem > 1; --i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    return std::make_unique<TraySelectionWatch>(connection, screens.data->root, std::move(changed));
}
