#include "ui/desktop/tray_area_sources.h"

// A build without Qt D-Bus watches no StatusNotifierWatcher.
std::unique_ptr<QObject> WatchStatusNotifier(std::function<void()>)
{
    return nullptr;
}
