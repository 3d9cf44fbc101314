#include "platform/local_peer.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Created when missing; used only when it passes the check afterwards, whoever made it.
QString Prepared(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder) ? folder : QString();
}

} // namespace

bool IsPrivateFolder(const QString& folder)
{
    struct stat status
    {
    };
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString PrivateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return runtime;
    // A name that others can guess, so the check after creating it is what counts: a folder
    // someone else made there first is not used.
    const QString name = QStringLiteral("/quorvane-") + QString::number(::geteuid());
    QString folder = Prepared(QDir::tempPath() + name);
    if (folder.isEmpty()) {
        // Taken by someone else: the home folder is the user's own.
        const QString cache = QDir::homePath() + QStringLiteral("/.cache");
        QDir().mkpath(cache);
        folder = Prepared(cache + name);
    }
    return folder;
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
#if defined(SO_PEERCRED)
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(int(socketDescriptor), &user, &group) != 0)
        return false;
    return user == ::geteuid();
#endif
}
