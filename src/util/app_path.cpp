/*
 * Builds folder paths that end in a separator, including the program's own folder.
 */
#include "util/app_path.h"

#include "util/string_helpers.h"

#include <QCoreApplication>
#include <QDir>

QString WithTrailingSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    return WithTrailingBackslash(QDir::toNativeSeparators(path));
#else
    // An empty path becomes "/".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
#endif
}

QString AppPath()
{
    return WithTrailingSeparator(QCoreApplication::applicationDirPath());
}
