// The registry on a system without one: a per-user file store, except for the current user's
// logon "Run" key, whose values are the desktop's own autostart entries.
#include "system/registry.h"

#include "system/registry_autostart_entries.h"
#include "system/registry_file_store.h"

namespace {

// Every root other than LocalMachine shares the current user's file.
RegistryFileStore StoreFor(RegistryRoot root)
{
    const QString fileName = root == RegistryRoot::LocalMachine
        ? QStringLiteral("HKEY_LOCAL_MACHINE.json")
        : QStringLiteral("HKEY_CURRENT_USER.json");
    // A new store is made on each call. It holds only the path, and the file is read again on
    // every operation.
    return RegistryFileStore(
        UserConfigFolder() + QStringLiteral("/Velmorin Software/registry/") + fileName);
}

bool IsLogonRunKey(RegistryRoot root, const QString& subKey)
{
    // The key path is normalized first, so differences in case or in extra backslashes still match
    // the autostart key.
    return root == RegistryRoot::CurrentUser
        && RegistryFileStore::NormalizedKeyPath(subKey).compare(
               AutostartKeyPath(false), Qt::CaseInsensitive)
        == 0;
}

AutostartEntries LogonEntries()
{
    return AutostartEntries(AutostartEntries::DefaultFolder());
}

} // namespace

bool RegistryValueExists(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    if (IsLogonRunKey(root, subKey))
        return LogonEntries().Exists(valueName);
    return StoreFor(root).Read(subKey, valueName).has_value();
}

QString RegistryReadText(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    if (IsLogonRunKey(root, subKey))
        return LogonEntries().ReadCommand(valueName).value_or(QString());
    const auto value = StoreFor(root).Read(subKey, valueName);
    // A missing value and a store that cannot be read both give empty text, the same as empty
    // stored data.
    return value ? value->data : QString();
}

void RegistryWriteValue(RegistryRoot root, const QString& subKey, const QString& valueName,
    const QString& data, quint32 valueType)
{
    if (IsLogonRunKey(root, subKey)) {
        // On this path valueType is not used; only the data goes into the autostart entry.
        LogonEntries().Write(valueName, data);
        return;
    }
    // The store's success result is discarded, so the caller is not told when a write fails.
    StoreFor(root).Write(subKey, valueName, {valueType, data});
}

void RegistryDeleteValue(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    if (IsLogonRunKey(root, subKey)) {
        LogonEntries().Delete(valueName);
        return;
    }
    StoreFor(root).Delete(subKey, valueName);
}
