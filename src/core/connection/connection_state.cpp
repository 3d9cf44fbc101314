#include "core/connection/connection_state.h"

#include "core/connection/connection_probe.h"
#include "core/connection/internet_level.h"
#include "core/text/string_helpers.h"

int CheckInternetComponents(const ConnectionProbe& probe)
{
    return probe.ComponentLevel();
}

QString ConnectionDescription(int internetLevel, bool useLAN, const ConnectionProbe& probe)
{
    QString name;
    if (internetLevel == OnlineStateOnly) {
        // The plain query knows no connection names, so the LAN rule cannot apply here.
        return probe.Connected(&name) ? QStringLiteral("Standard-Verbindung") : QString();
    }
    if (!probe.Connected(&name))
        return QString();
    name = CutAtNull(name);
    if (!useLAN && name.startsWith(QLatin1String("LAN-"), Qt::CaseInsensitive))
        return QString();
    // An empty name comes back empty, which the caller reads as offline.
    return name;
}
