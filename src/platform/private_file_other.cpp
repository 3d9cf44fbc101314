/*
 * Reads the file without judging who may read or write it, and rejects only an existing path that
 * is not a regular file.
 */
#include "platform/private_file.h"

#include <QFile>
#include <QFileInfo>

PrivateFileRead ReadPrivateFile(const QString& path, qint64 maxBytes)
{
    PrivateFileRead read;
    const QFileInfo info(path);
    // A path that does not exist falls through to open, which fails and leaves the result
    // Unreadable.
    if (info.exists() && !info.isFile()) {
        read.result = PrivateFileRead::Result::NotAFile;
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return read;
    read.bytes = file.read(maxBytes);
    read.result = PrivateFileRead::Result::Read;
    return read;
}
