#include "platform/autostart_command.h"

#include <QCoreApplication>

QString ExeFilePath()
{
    // Resolved through /proc/self/exe: the real file, also when started through a link.
    return QCoreApplication::applicationFilePath();
}

QString AutostartCommandLine(const QString& exePath)
{
    return DesktopExecAutostartCommand(exePath);
}
