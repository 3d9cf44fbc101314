// The registry functions over advapi32. Inside only the Windows API and the standard library;
// texts are converted at the four public functions.
#include "platform/registry.h"

#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// LocalMachine is 0x80000002. As a LONG this is negative, so on a 64-bit build it becomes
// 0xFFFFFFFF80000002, the value the system defines.
HKEY RootHandle(RegistryRoot root)
{
    // The predefined handles are sign-extended 32-bit values, as in the system headers.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

// The bytes the registry holds for the data: UTF-16 with a terminating zero for the text
// types, one byte per character otherwise.
std::vector<BYTE> DataBytes(const std::wstring& data, DWORD type)
{
    std::vector<BYTE> bytes;
    if (IsRegistryTextType(type)) {
        // The size includes the terminator: "ab" becomes 6 bytes.
        const size_t size = (data.size() + 1) * sizeof(wchar_t);
        bytes.resize(size);
        std::memcpy(bytes.data(), data.c_str(), size);
    } else {
        bytes.reserve(data.size());
        for (wchar_t c : data)
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
    }
    return bytes;
}

bool ValueExists(HKEY root, const std::wstring& subKey, const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // Passing no data buffer asks only for the type and size, so any value of that name succeeds
    // whatever its size.
    const LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::wstring ReadText(HKEY root, const std::wstring& subKey, const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD longest = 0;
    // The buffer is sized from the largest value data in the key plus one character, so that one
    // call reads the named value.
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        &longest, nullptr, nullptr);
    std::vector<BYTE> buffer(size_t(longest) + sizeof(wchar_t));
    DWORD type = 0;
    DWORD count = DWORD(buffer.size());
    const LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, buffer.data(), &count);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return {};
    std::wstring text;
    if (IsRegistryTextType(type)) {
        // count is in bytes and halved to characters. An odd trailing byte is dropped.
        text.assign(reinterpret_cast<const wchar_t*>(buffer.data()), count / sizeof(wchar_t));
        // Only one zero is removed, so a multi-string keeps the zero that ends its last string.
        if (!text.empty() && text.back() == L'\0')
            text.pop_back(); // the terminating zero only
    } else {
        for (DWORD i = 0; i < count; ++i)
            text.push_back(static_cast<wchar_t>(buffer[i]));
    }
    return text;
}

void WriteValue(HKEY root, const std::wstring& subKey, const std::wstring& name,
    const std::wstring& data, DWORD type)
{
    HKEY key = nullptr;
    // Opens the key when it exists and creates the missing keys along the path otherwise.
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
            nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return;
    const std::vector<BYTE> bytes = DataBytes(data, type);
    // The result is ignored, so a failed write leaves no trace for the caller.
    RegSetValueExW(key, name.c_str(), 0, type, bytes.data(), DWORD(bytes.size()));
    RegCloseKey(key);
}

void DeleteValue(HKEY root, const std::wstring& subKey, const std::wstring& name)
{
    HKEY key = nullptr;
    // A key that cannot be opened for setting values is skipped silently, as a missing one is.
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
}

} // namespace

bool RegistryValueExists(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    // Each public function converts its Qt texts to wide strings and passes on the root's
    // predefined handle.
    return ValueExists(RootHandle(root), subKey.toStdWString(), valueName.toStdWString());
}

QString RegistryReadText(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    return QString::fromStdWString(
        ReadText(RootHandle(root), subKey.toStdWString(), valueName.toStdWString()));
}

void RegistryWriteValue(RegistryRoot root, const QString& subKey, const QString& valueName,
    const QString& data, quint32 valueType)
{
    WriteValue(RootHandle(root), subKey.toStdWString(), valueName.toStdWString(),
        data.toStdWString(), DWORD(valueType));
}

void RegistryDeleteValue(RegistryRoot root, const QString& subKey, const QString& valueName)
{
    DeleteValue(RootHandle(root), subKey.toStdWString(), valueName.toStdWString());
}
