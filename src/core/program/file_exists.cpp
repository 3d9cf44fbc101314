/*
 * Tests the path through QFileInfo; an empty path is refused before any lookup.
 */
#include "core/program/file_exists.h"

#include <QFileInfo>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}
