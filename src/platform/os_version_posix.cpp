/*
 * Reads the kernel's name and release through uname and uses them as the system name and version.
 */
#include "platform/os_version.h"

#include <sys/utsname.h>

QString OsName()
{
    utsname name {};
    // An empty sysname is treated like a failed call.
    if (uname(&name) != 0 || name.sysname[0] == '\0')
        return QStringLiteral("Unix");
    return QString::fromLocal8Bit(name.sysname);
}

OsVersionRecord QueryOsVersion()
{
    utsname name {};
    if (uname(&name) != 0)
        return {};
    return KernelVersionRecord(QString::fromLocal8Bit(name.release));
}
