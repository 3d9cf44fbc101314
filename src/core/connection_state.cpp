#include "core/connection_state.h"

#include "core/connection_probe.h"
#include "core/control_indices.h"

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

QString CutAtNull(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
