#include "app/single_instance.h"

#include "platform/local_peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

namespace {

const QByteArray kShowCommand = QByteArrayLiteral("show\n");
// Anything longer than a command is not from a copy of this program.
constexpr qint64 kLongestCommand = 16;
constexpr int kConnectMs = 1000;
// A copy that has just taken the lock listens a moment later; this long it is waited for.
constexpr qint64 kListenWaitMs = 1000;
// A lock that cannot be read may be one being written this instant; after this long it is not.
constexpr qint64 kUnreadableLockMs = 500;
constexpr unsigned long kPollMs = 25;
// A connection that says nothing is dropped after this long.
constexpr int kIdleMs = 5000;

QString LockPath(const QString& serverName)
{
    // A plain name (no folder of the user's own) locks in the temporary folder.
    if (QDir::isAbsolutePath(serverName))
        return serverName + QStringLiteral(".lock");
    return QDir::temp().filePath(serverName + QStringLiteral(".lock"));
}

// Whatever sits in the socket's place once no copy runs: a dead socket or a stray file is
// removed; a folder, which cannot be, is moved aside so that nothing in it is lost.
void ClearSocketPath(const QString& serverName)
{
    const QFileInfo place(serverName);
    if (QDir::isAbsolutePath(serverName) && place.isDir() && !place.isSymLink()) {
        QDir().rename(serverName,
            serverName + QStringLiteral(".beiseite-")
                + QString::number(QCoreApplication::applicationPid()));
    }
    QLocalServer::removeServer(serverName);
}

} // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{ }

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim()
{
    const LockState lock = TakeLock();
    if (lock == LockState::Taken) {
        // The lock is the running copy: no other copy runs, whatever is left at the name.
        ClearSocketPath(m_serverName);
        Listen();
        return true;
    }
    if (ConnectToRunningCopy())
        return false;
    // A copy holds the lock but does not answer: still only one copy runs.
    if (lock == LockState::HeldByRunningCopy)
        return false;
    // No lock can be had here at all; the server alone tells whether a copy runs.
    ClearSocketPath(m_serverName);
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

bool SingleInstance::ConnectToRunningCopy()
{
    QElapsedTimer waited;
    waited.start();
    do {
        auto* peer = new QLocalSocket(this);
        peer->connectToServer(m_serverName);
        if (peer->waitForConnected(kConnectMs)) {
            // Whoever else listens there gets nothing, not even the word "show".
            if (PeerIsThisUser(peer->socketDescriptor())) {
                m_peer = peer;
                return true;
            }
            peer->abort();
            delete peer;
            return false;
        }
        delete peer;
        QThread::msleep(kPollMs);
    } while (waited.elapsed() < kListenWaitMs);
    return false;
}

void SingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    // Without the server this copy still runs; the lock keeps a second one from starting.
    m_server->listen(m_serverName);
}

bool SingleInstance::HandOver()
{
    if (m_peer == nullptr || m_peer->state() != QLocalSocket::ConnectedState)
        return false;
    m_peer->write(kShowCommand);
    const bool written = m_peer->waitForBytesWritten(kConnectMs);
    m_peer->disconnectFromServer();
    return written;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            // Another user's process: nothing it sent is read.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QTimer::singleShot(kIdleMs, socket, [socket] { socket->abort(); });
        // The command may have arrived with the connection.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void SingleInstance::OnReadyRead(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestCommand)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kLongestCommand + 1);
    socket->abort();
    if (line == kShowCommand)
        Q_EMIT ShowRequested();
}
