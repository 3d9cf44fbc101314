#include "net/system_proxy.h"

#include "net/proxy_address.h"

#include <QNetworkProxyFactory>

QByteArray SystemProxyFor(const QUrl& url)
{
    const QList<QNetworkProxy> found
        = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    if (found.isEmpty())
        return {};
    const QNetworkProxy& first = found.constFirst();
    if (first.type() == QNetworkProxy::HttpProxy)
        return ProxyAddress(QStringLiteral("http"), first.hostName(), first.port());
    if (first.type() == QNetworkProxy::Socks5Proxy)
        return ProxyAddress(QStringLiteral("socks5h"), first.hostName(), first.port());
    return {};
}
