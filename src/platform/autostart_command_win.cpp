#include "platform/autostart_command.h"

#include "core/program/app_path.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ExeFilePath()
{
    // The extension is always written ".exe" in small letters.
    return AppPath() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral(".exe");
}

QString AutostartCommandLine(const QString& exePath)
{
    return WindowsAutostartCommand(exePath);
}
