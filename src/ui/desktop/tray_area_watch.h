#pragma once

#include <QObject>

#include <memory>

// Reports when a notification area may have appeared or gone, without polling: on X11 the
// owner of the tray selection, on D-Bus the StatusNotifierWatcher (tray_area_sources.h).
// Changed() says only that it is worth asking again; the answer is the desktop's.
class TrayAreaWatch : public QObject
{
    Q_OBJECT
public:
    explicit TrayAreaWatch(QObject* parent = nullptr);
    ~TrayAreaWatch() override;

    // The X11 selection is watched (false elsewhere, and without an X connection).
    bool WatchesX11() const { return m_traySelection != nullptr; }

Q_SIGNALS:
    void Changed();

private:
    std::unique_ptr<QObject> m_traySelection;
    std::unique_ptr<QObject> m_statusNotifier;
};
