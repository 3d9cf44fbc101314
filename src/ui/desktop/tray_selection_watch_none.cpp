#include "ui/desktop/tray_area_sources.h"

// A build without xcb watches no X11 tray selection.
std::unique_ptr<QObject> WatchTraySelection(std::function<void()>)
{
    return nullptr;
}
