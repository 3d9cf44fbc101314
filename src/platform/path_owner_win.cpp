#include "platform/path_owner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

// Owners and access lists are not read here: every file counts as the user's own and as
// changeable by no one else, so Windows keeps the rule it had (the file beside the program
// when the user may read it, written there when the user may write it). Whether a folder
// takes a new file is found out by creating one, since its read-only flag says nothing.
PathOwner InspectPath(const QString& path)
{
    PathOwner owner;
    const QFileInfo info(path);
    if (path.isEmpty() || !(info.exists() || info.isSymLink()))
        return owner;
    owner.exists = true;
    owner.link = info.isSymLink();
    owner.regularFile = !owner.link && info.isFile();
    owner.folder = !owner.link && info.isDir();
    owner.ownedByUser = true;
    if (owner.link)
        return owner;
    owner.userMayRead = info.isReadable();
    if (owner.folder) {
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".quorvane-write-probe-XXXXXX")));
        owner.userMayWrite = probe.open();
    } else {
        owner.userMayWrite = info.isWritable();
    }
    return owner;
}
