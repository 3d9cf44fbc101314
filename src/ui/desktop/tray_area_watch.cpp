/*
 * Both sources feed one Changed signal; either may be null when its desktop facility is absent.
 */
#include "ui/desktop/tray_area_watch.h"

#include "ui/desktop/tray_area_sources.h"

TrayAreaWatch::TrayAreaWatch(QObject* parent)
    : QObject(parent)
    , m_traySelection(WatchTraySelection([this] { Q_EMIT Changed(); }))
    , m_statusNotifier(WatchStatusNotifier([this] { Q_EMIT Changed(); }))
{ }

TrayAreaWatch::~TrayAreaWatch() = default;
