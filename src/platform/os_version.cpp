/*
 * Packs an OS version record into one 32-bit number and unpacks it as text. It also reads the
 * leading numbers of a kernel release string. The Windows-named functions pack whatever
 * QueryOsVersion returns, which on POSIX is the kernel version.
 */
#include "platform/os_version.h"

#include <QRegularExpression>

quint32 PackOsVersion(const OsVersionRecord& record)
{
    // The Windows 95 family already keeps the packed number in build.
    if (record.platformId == kWin32WindowsPlatform)
        return record.build;
    // 10.0.19045 packs as 0x0A004A65. Each field is masked to its width, so a build above 65535
    // keeps only its low 16 bits.
    return ((record.major & 0xFF) << 24) | ((record.minor & 0xFF) << 16) | (record.build & 0xFFFF);
}

QString OsVersionText(quint32 packed)
{
    // 0x05010A28 gives 5, 1 and 2600, so the text is "5.1.2600".
    const quint32 build = packed & 0xFFFF;
    const quint32 minor = (packed >> 16) & 0xFF;
    const quint32 major = (packed >> 24) & 0xFF;
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.')
        + QString::number(build);
}

OsVersionRecord KernelVersionRecord(const QString& release)
{
    // The match is anchored at the start. A missing group captures an empty text, which toUInt
    // reads as 0: "5.15" gives 5.15.0 and "6.1.0-18-amd64" gives 6.1.0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(release);
    OsVersionRecord record;
    // A release that does not start with a digit gives 0.0.0.
    if (!match.hasMatch())
        return record;
    record.major = match.captured(1).toUInt();
    record.minor = match.captured(2).toUInt();
    record.build = match.captured(3).toUInt();
    return record;
}

quint32 WindowsVersionNumber()
{
    return PackOsVersion(QueryOsVersion());
}

QString WindowsVersionText()
{
    return OsVersionText(WindowsVersionNumber());
}
