/*
 * Builds the INI path as the generic configuration folder plus maker and product subfolders, with
 * native separators, then the file name.
 */
#include "core/settings/ini_location.h"

#include "core/program/product.h"

#include <QDir>
#include <QStandardPaths>

QString IniFileInConfigFolder()
{
    const QString configFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + kMakerName + QLatin1Char('/') + kProductName + QLatin1Char('/');
    return QDir::toNativeSeparators(configFolder) + kIniFileName;
}
