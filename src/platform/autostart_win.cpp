// The logon list is the registry's "Run" key; the Startup folder is named in the registry too.
#include "platform/autostart.h"

#include "core/program/app_path.h"
#include "core/program/file_exists.h"
#include "core/program/product.h"
#include "platform/registry.h"

void AutostartWrite(const QString& name, const QString& data, bool allUsers, bool runOnce)
{
    RegistryWriteValue(
        AutostartRoot(allUsers), AutostartKeyPath(runOnce), name, data, RegistryType::Sz);
}

void AutostartDelete(const QString& name, bool allUsers, bool runOnce)
{
    RegistryDeleteValue(AutostartRoot(allUsers), AutostartKeyPath(runOnce), name);
}

bool AutostartExists(const QString& name, bool allUsers, bool runOnce)
{
    return RegistryValueExists(AutostartRoot(allUsers), AutostartKeyPath(runOnce), name);
}

QString StartupShortcutPath()
{
    const QString folder = RegistryReadText(RegistryRoot::CurrentUser,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Startup"));
    if (folder.isEmpty())
        return {};
    return WithTrailingSeparator(folder) + kProductName + QStringLiteral(".lnk");
}

bool StartupShortcutExists(const QString& path)
{
    // FileExists looks at the file itself and at its hidden and system marks, as the migration
    // must: a shortcut is a plain file to the file system, wherever it leads.
    return FileExists(path);
}
