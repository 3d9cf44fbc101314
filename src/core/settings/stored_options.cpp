/*
 * Reads per-user options and proxy values as stored text and turns them into flags and numbers for
 * the window.
 */
#include "core/settings/stored_options.h"

#include "core/evaluation/number_conversion.h"
#include "core/settings/settings_keys.h"

#include <cmath>
#include <limits>

bool StoredOptionTicked(const QString& stored)
{
    return NumberPrefixValue(stored) != 0;
}

qint32 StoredPortNumber(const QString& stored)
{
    const double value = NumberPrefixValue(stored);
    // The negated test also turns NaN into 0 and keeps the cast to qint32 within its range.
    if (!(std::abs(value) < double(std::numeric_limits<qint32>::max())))
        return 0;
    return qint32(std::nearbyint(value));
}

StoredProxy StoredProxyRule()
{
    StoredProxy proxy;
    proxy.inUse = StoredOptionTicked(StoredSetting(Setting::UseProxy))
        && StoredOptionTicked(StoredSetting(Setting::UsingLAN));
    proxy.host = StoredSetting(Setting::ProxyName);
    proxy.port = StoredPortNumber(StoredSetting(Setting::ProxyPort));
    return proxy;
}
