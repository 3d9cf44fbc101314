/*
 * Decides whether credentials follow a redirect. It compares the hosts case-insensitively, then
 * the schemes and the effective ports; a missing port counts as 443 for https and 80 for anything
 * else.
 */
#include "net/credential_rule.h"

namespace {

int EffectivePort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool CredentialsMayFollow(const QUrl& origin, const QUrl& target)
{
    if (origin.host().compare(target.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString from = origin.scheme().toLower();
    const QString to = target.scheme().toLower();
    const int fromPort = EffectivePort(origin);
    const int toPort = EffectivePort(target);
    if (from == to)
        return (to == QLatin1String("http") || to == QLatin1String("https")) && fromPort == toPort;
    if (from == QLatin1String("http") && to == QLatin1String("https"))
        return fromPort == toPort || (fromPort == 80 && toPort == 443);
    return false;
}
