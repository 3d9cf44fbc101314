#include "core/settings/proxy_choice.h"

#include "core/settings/settings_keys.h"

std::optional<ProxyEntry> ConfirmedProxy(bool useProxy, const QString& host, qint32 port)
{
    // A ticked box with the dialog cancelled leaves the placeholder; sending every check to a
    // host called "MeinProxy" would fail with a message that blames the credentials.
    if (!useProxy || host.trimmed().isEmpty() || host == Setting::ProxyName.Default())
        return std::nullopt;
    if (port < Setting::ProxyPort.minimum || port > Setting::ProxyPort.maximum)
        return std::nullopt;
    return ProxyEntry {host, port};
}
