// Where files carry no hidden or system mark (Unix and any other system without one): a
// dot-file counts as hidden.
#include "core/program/file_exists.h"

#include <QFileInfo>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}
