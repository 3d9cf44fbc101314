#pragma once

#include <QByteArray>
#include <QString>

// A proxy as libcurl takes it: "http://host:port", "socks5h://host:port".
QByteArray ProxyAddress(const QString& scheme, const QString& host, int port);
