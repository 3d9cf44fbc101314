#include "core/program/app_path.h"

#include <QCoreApplication>
#include <QDir>

QString WithTrailingSeparator(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

QString AppPath()
{
    // Without an application object Qt reports an empty folder; appending a separator to
    // that would name the root folder.
    if (!QCoreApplication::instance())
        return QString();
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QString() : WithTrailingSeparator(folder);
}
