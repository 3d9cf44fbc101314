#include "platform/path_owner.h"

#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString UserName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

bool Allowed(const QByteArray& path, int mode)
{
    return faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0;
}

} // namespace

PathOwner InspectPath(const QString& path)
{
    PathOwner owner;
    const QByteArray native = QFile::encodeName(path);
    struct stat status
    {
    };
    if (native.isEmpty() || lstat(native.constData(), &status) != 0)
        return owner;
    owner.exists = true;
    owner.link = S_ISLNK(status.st_mode);
    owner.regularFile = S_ISREG(status.st_mode);
    owner.folder = S_ISDIR(status.st_mode);
    owner.ownedByUser = status.st_uid == geteuid();
    owner.ownedByAdministrator = status.st_uid == 0;
    owner.ownerName = UserName(status.st_uid);
    owner.othersMayWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    owner.sticky = (status.st_mode & S_ISVTX) != 0;
    owner.permissions = QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (owner.link)
        return owner;
    owner.userMayRead = Allowed(native, owner.folder ? R_OK | X_OK : R_OK);
    // Root passes every access test the bits would fail; a file or folder without any write
    // bit is read-only for root too, as its owner meant it (and /proc's folders are such).
    owner.userMayWrite = Allowed(native, owner.folder ? W_OK | X_OK : W_OK)
        && (geteuid() != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
    return owner;
}
