/*
 * Sets HOME and the XDG config, data and cache variables to one temporary folder that lasts as
 * long as the process, and creates .config inside it.
 */
#include "support/isolated_home.h"

#include <QDir>
#include <QTemporaryDir>

void UseIsolatedHome()
{
    static QTemporaryDir home; // removed when the test process ends
    const QByteArray path = QFile::encodeName(home.path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    QDir(home.path()).mkpath(QStringLiteral(".config"));
}
