#include "platform/os_version.h"

#include <sys/utsname.h>

OsVersionRecord QueryOsVersion()
{
    utsname name {};
    if (uname(&name) != 0)
        return {};
    return KernelVersionRecord(QString::fromLocal8Bit(name.release));
}
