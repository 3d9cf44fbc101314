/*
 * A reduced connection state: the probe's level passes through unchanged, no description is ever
 * given, and CutAtNull keeps only the text before the first NUL.
 */
#include "connection/connection_state.h"

#include "connection/connection_probe.h"

int CheckInternetComponents(const ConnectionProbe& probe)
{
    return probe.ComponentLevel();
}

QString ConnectionDescription(int, bool, const ConnectionProbe&)
{
    return QString();
}

QString CutAtNull(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
