#pragma once

#include <QObject>

#include <functional>
#include <memory>

// What TrayAreaWatch listens to, one file per kind of desktop, picked by CMake for what the
// build has (_xcb, _dbus; _none without it). Each calls changed when a notification area may
// have appeared or gone, and stops when it is destroyed.

// The owner of the X11 tray selection (_NET_SYSTEM_TRAY_S<screen>), followed through the
// events of the root window and of the owner. Nothing without an X connection.
std::unique_ptr<QObject> WatchTraySelection(std::function<void()> changed);

// The StatusNotifierWatcher on the session bus: its service and its host signals. Nothing
// without a session bus.
std::unique_ptr<QObject> WatchStatusNotifier(std::function<void()> changed);
