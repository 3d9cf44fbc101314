#pragma once

#include <QString>
#include <QtGlobal>

// The platform's version as the version record gives it.
struct OsVersionRecord
{
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    // 1 is the Windows 95 family, whose build field already holds the packed version.
    quint32 platformId = 2;
};

constexpr quint32 kWin32WindowsPlatform = 1;

// Asks the platform: the Windows version on Windows, the kernel's major.minor.patch elsewhere.
OsVersionRecord QueryOsVersion();

// Packed as major (bits 24-31), minor (16-23) and build (0-15).
quint32 PackOsVersion(const OsVersionRecord& record);
// "major.minor.build" of a packed number, each in plain decimal.
QString OsVersionText(quint32 packed);
// The leading numbers of a kernel release such as "6.1.0-18-amd64"; missing ones are 0.
OsVersionRecord KernelVersionRecord(const QString& release);

// The system's name for the support mail: "Windows" there, the kernel's name ("Linux")
// elsewhere, so that a kernel version is never passed off as a Windows version.
QString OsName();

// The packed version of the running system, and its text such as "5.1.2600".
quint32 WindowsVersionNumber();
QString WindowsVersionText();
