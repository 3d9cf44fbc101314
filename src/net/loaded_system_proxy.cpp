#include "net/system_proxy.h"
#include "net/system_proxy_module.h"

#include <QCoreApplication>
#include <QLibrary>

QByteArray SystemProxyFor(const QUrl& url)
{
    // Beside the program only, as the other modules; loaded once and never unloaded. Without
    // it the connection goes direct, as without a configured proxy.
    static const SystemProxyFunction lookup = [] {
        QLibrary module(
            QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVANE_PROXY_FILE));
        return reinterpret_cast<SystemProxyFunction>(module.resolve(kSystemProxySymbol));
    }();
    QByteArray proxy;
    if (lookup)
        lookup(&url, &proxy);
    return proxy;
}
