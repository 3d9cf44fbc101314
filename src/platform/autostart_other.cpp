// A platform without a known logon list: starting at logon is not available.
#include "platform/autostart.h"

void AutostartWrite(const QString&, const QString&, bool, bool) { }

void AutostartDelete(const QString&, bool, bool) { }

bool AutostartExists(const QString&, bool, bool)
{
    return false;
}

QString StartupShortcutPath()
{
    return {};
}
