#pragma once

#include <QByteArray>
#include <QUrl>

// The proxy module (quorvane_proxy.so beside the program) holds the system's proxy lookup with
// Qt Network, which the check loads only when a proxy may apply. Its one entry point writes
// SystemProxyFor(*url) into *proxy.
using SystemProxyFunction = void (*)(const QUrl* url, QByteArray* proxy);
inline constexpr char kSystemProxySymbol[] = "QuorvaneSystemProxyFor";
