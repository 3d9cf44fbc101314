#include "net/proxy_address.h"

#include <QUrl>

QByteArray ProxyAddress(const QString& scheme, const QString& host, int port)
{
    QUrl proxy;
    proxy.setScheme(scheme);
    proxy.setHost(host);
    proxy.setPort(port);
    return proxy.toEncoded();
}
