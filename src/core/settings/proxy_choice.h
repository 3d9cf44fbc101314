#pragma once

#include "core/settings/proxy_entry.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The proxy a check goes through: the stored one only when "Benutze Prox&y" is ticked and the
// user has confirmed a proxy in the dialog at least once, that is a host other than the
// placeholder "MeinProxy" (and not empty) with a port from 2 to 32767. Nothing means the
// system's own proxy configuration.
std::optional<ProxyEntry> ConfirmedProxy(bool useProxy, const QString& host, qint32 port);
