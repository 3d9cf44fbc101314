#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

// The running system's version as "major.minor.build", worked out apart from the program's own
// chain: the first three numbers of the kernel version as Qt reports it, missing ones as 0.
inline QString RunningOsVersionText()
{
    QStringList numbers = QSysInfo::kernelVersion().split(
        QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    numbers = numbers.mid(0, 3);
    while (numbers.size() < 3)
        numbers.append(QStringLiteral("0"));
    return numbers.join(QLatin1Char('.'));
}
