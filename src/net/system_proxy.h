#pragma once

#include <QByteArray>
#include <QUrl>

// The proxy the system's configuration names for url (the environment, the desktop's
// settings), as libcurl takes it; empty for a direct connection. Qt Network's lookup
// (system_proxy_qt.cpp), or where a program keeps Qt Network out until it is needed, the same
// lookup from the proxy module beside the program (loaded_system_proxy.cpp).
QByteArray SystemProxyFor(const QUrl& url);
