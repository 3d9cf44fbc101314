#pragma once

#include <QString>
#include <QtGlobal>

// The registry's predefined root keys, by their handle values.
enum class RegistryRoot : quint32 {
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

// Value types by their registry numbers; 1, 2 and 7 are the text types.
namespace RegistryType {
constexpr quint32 Sz = 1;
constexpr quint32 ExpandSz = 2;
constexpr quint32 Binary = 3;
constexpr quint32 Dword = 4;
constexpr quint32 MultiSz = 7;
} // namespace RegistryType

// True when the key holds a value of that name, of any type.
bool RegistryValueExists(RegistryRoot root, const QString& subKey, const QString& valueName);
// The value's data as text, without the terminating zero of a text value; empty when the key or
// the value is missing or cannot be read. Non-text types come back one character per byte.
QString RegistryReadText(RegistryRoot root, const QString& subKey, const QString& valueName);
// Creates every missing key on the path and sets the value, replacing an earlier one. Failures
// are not reported.
void RegistryWriteValue(RegistryRoot root, const QString& subKey, const QString& valueName,
    const QString& data, quint32 valueType);
// Removes the value; a missing key or value is no error.
void RegistryDeleteValue(RegistryRoot root, const QString& subKey, const QString& valueName);

// Where programs started at logon are listed: the machine's list or the current user's.
RegistryRoot AutostartRoot(bool allUsers);
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Run", or "...\RunOnce".
QString AutostartKeyPath(bool runOnce);

// True for the text types, whose data carries a terminating zero in the registry.
constexpr bool IsRegistryTextType(quint32 valueType)
{
    return valueType == RegistryType::Sz || valueType == RegistryType::ExpandSz
        || valueType == RegistryType::MultiSz;
}
