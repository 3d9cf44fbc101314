/*
 * Builds the autostart command for a program path, the path in double quotes before
 * kAutostartSwitch: as it stands for Windows, and for a desktop entry's Exec line with special
 * characters escaped.
 */
#include "platform/autostart_command.h"

QString WindowsAutostartCommand(const QString& exePath)
{
    return QLatin1Char('"') + exePath + QStringLiteral("\" ") + kAutostartSwitch;
}

QString QuoteDesktopExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // For example, a$b%c becomes "a\$b%%c".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a single % would start a field code
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString DesktopExecAutostartCommand(const QString& exePath)
{
    return QuoteDesktopExecArgument(exePath) + QLatin1Char(' ') + kAutostartSwitch;
}
