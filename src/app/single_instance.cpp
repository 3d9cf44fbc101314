#include "app/single_instance.h"

#include "app/single_instance_wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

using namespace SingleInstanceWire;

namespace {

QString LockPath(const QString& serverName)
{
    // A plain name (no folder of the user's own) locks in the temporary folder.
    if (QDir::isAbsolutePath(serverName))
        return serverName + QStringLiteral(".lock");
    return QDir::temp().filePath(serverName + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{ }

bool SingleInstance::Claim()
{
    const LockState lock = TakeLock();
    if (lock == LockState::Taken) {
        // The lock is the running copy: no other copy runs, whatever is left at the name.
        ClearSocketPath();
        Listen();
        return true;
    }
    if (ConnectToRunningCopy())
        return false;
    // A copy holds the lock but does not answer: still only one copy runs.
    if (lock == LockState::HeldByRunningCopy)
        return false;
    // No lock can be had here at all; the server alone tells whether a copy runs.
    ClearSocketPath();
    Listen();
    return true;
}

SingleInstance::LockState SingleInstance::TakeLock()
{
    m_lock = std::make_unique<QLockFile>(LockPath(m_serverName));
    // Held for the whole run: only a lock whose process is gone is stale, never an old one.
    m_lock->setStaleLockTime(0);
    QElapsedTimer unreadableFor;
    for (;;) {
        // Takes over a lock whose process is gone (or whose number another program has now).
        if (m_lock->tryLock(0))
            return LockState::Taken;
        if (m_lock->error() != QLockFile::LockFailedError)
            return LockState::Unavailable;
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock->getLockInfo(&pid, &host, &application))
            return LockState::HeldByRunningCopy;
        // A lock nobody can read, left by a writer killed before it wrote its number.
        if (!unreadableFor.isValid())
            unreadableFor.start();
        else if (unreadableFor.elapsed() >= kUnreadableLockMs && !m_lock->removeStaleLockFile())
            return LockState::Unavailable;
        QThread::msleep(kPollMs);
    }
}

// Whatever sits in the socket's place once no copy runs: a dead socket or a stray file is
// removed; a folder, which cannot be, is moved aside so that nothing in it is lost.
void SingleInstance::ClearSocketPath()
{
    const QFileInfo place(m_serverName);
    if (QDir::isAbsolutePath(m_serverName) && place.isDir() && !place.isSymLink()) {
        QDir().rename(m_serverName,
            m_serverName + QStringLiteral(".beiseite-")
                + QString::number(QCoreApplication::applicationPid()));
    }
    RemoveDeadServer();
}
