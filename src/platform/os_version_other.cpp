// A platform that does not tell its version: 0.0.0.
#include "platform/os_version.h"

QString OsName()
{
    return QStringLiteral("unbekanntem System");
}

OsVersionRecord QueryOsVersion()
{
    return {};
}
