/*
 * Names where the registry lists programs started at logon.
 */
#include "platform/registry.h"

RegistryRoot AutostartRoot(bool allUsers)
{
    return allUsers ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

QString AutostartKeyPath(bool runOnce)
{
    // runOnce true gives "...\CurrentVersion\RunOnce", false gives "...\CurrentVersion\Run".
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\")
        + (runOnce ? QStringLiteral("RunOnce") : QStringLiteral("Run"));
}
