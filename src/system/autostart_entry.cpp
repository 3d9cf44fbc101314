/*
 * Keeps the program's start at logon as a registry value. Writing, deleting and testing the value
 * each go to the root and key path that AutostartRoot and AutostartKeyPath choose from allUsers
 * and runOnce. StartupShortcutPath locates the older Startup-folder shortcut, and
 * RealShortcutFileOps supplies the real file operations for removing it.
 */
#include "system/autostart_entry.h"

#include "system/registry.h"
#include "util/app_path.h"

#include <QFile>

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
    // With no Startup folder known, the path stays empty, and InitAutostartOption then skips the
    // shortcut migration.
    if (folder.isEmpty())
        return {};
    return WithTrailingSeparator(folder) + kAutostartName + QStringLiteral(".lnk");
}

ShortcutFileOps RealShortcutFileOps()
{
    // Owner read and write are added to the file's present permissions; other bits stay as they
    // are.
    return {
        [](const QString& path) {
            // Clears the read-only attribute on Windows; elsewhere makes the file writable.
            return QFile::setPermissions(
                path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        },
        [](const QString& path) { return QFile::remove(path); },
    };
}
