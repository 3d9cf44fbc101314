// The Windows version. GetVersionEx reports 6.2 on every newer Windows for a program without a
// compatibility manifest, so the version comes from ntdll's RtlGetVersion where it exists.
#include "platform/os_version.h"

#include <windows.h>

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

} // namespace

QString OsName()
{
    return QStringLiteral("Windows");
}

OsVersionRecord QueryOsVersion()
{
    OSVERSIONINFOW info {};
    info.dwOSVersionInfoSize = sizeof(info);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                   reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return {};
    return {quint32(info.dwMajorVersion), quint32(info.dwMinorVersion), quint32(info.dwBuildNumber),
        quint32(info.dwPlatformId)};
}
