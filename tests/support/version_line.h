#pragma once

#include <QString>

// What --version of both programs prints: the about dialog's "V1.0c" and the full number.
// Written out here from the build's numbers, not taken from the code under test.
inline QString ExpectedVersionLine()
{
    const int hundreds = (QUORVANE_VERSION_REVISION + 50) / 100; // 342 gives 3, the "c"
    return QStringLiteral("Quorvane V%1.%2%3 (%1.%2.%4)\n")
        .arg(QUORVANE_VERSION_MAJOR)
        .arg(QUORVANE_VERSION_MINOR)
        .arg(hundreds > 0 ? QString(QChar(u'a' + hundreds - 1)) : QString())
        .arg(QUORVANE_VERSION_REVISION);
}
