#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

// Reports when a notification area may have appeared or gone, without polling: on X11 the
// owner of the tray selection (_NET_SYSTEM_TRAY_S<screen>) is watched through the events of
// the root window and of the owner, on D-Bus the StatusNotifierWatcher's service and its host
// signals. Changed() says only that it is worth asking again; the answer is the desktop's.
class TrayAreaWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TrayAreaWatch(QObject* parent = nullptr);
    ~TrayAreaWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X11 selection is watched (false elsewhere, and without an X connection).
    bool WatchesX11() const { return m_connection != nullptr; }

Q_SIGNALS:
    void Changed();

private Q_SLOTS:
    void OnStatusNotifierSignal();

private:
    void WatchX11();
    void WatchDBus();
    void FollowOwner();
    void AddStructureEvents(std::uint32_t window);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_selection = 0;
    std::uint32_t m_manager = 0;
    std::uint32_t m_owner = 0;
};
