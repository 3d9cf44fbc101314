/*
 * Tries fixed folder, name and ending combinations under appPath and returns the first file that
 * exists.
 */
#include "core/program/find_help_file.h"

#include "core/program/file_exists.h"

#include <QDir>

QString FindHelpFile(const QString& appPath)
{
    const QString folders[] = {QString(), QStringLiteral("hilfe") + QDir::separator()};
    const QString names[] = {QStringLiteral("index"), QStringLiteral("hilfe")};
    const QString endings[] = {QStringLiteral(".htm"), QStringLiteral(".html")};
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            for (const QString& ending : endings) {
                // appPath must end in a separator, as AppPath gives it; the folder changes
                // slowest, so all four names in the program's folder come before the subfolder.
                const QString path = appPath + folder + name + ending;
                if (FileExists(path))
                    return path;
            }
        }
    }
    return {};
}
