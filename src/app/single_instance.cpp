#include "app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace {

const QByteArray kShowCommand = QByteArrayLiteral("show\n");
// Anything longer than a command is not from a copy of this program.
constexpr qint64 kLongestCommand = 16;
constexpr int kConnectMs = 1000;
constexpr int kLockMs = 5000;
// A connection that says nothing is dropped after this long.
constexpr int kIdleMs = 5000;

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

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim()
{
    // Two starts at the same moment must not both remove the other's server: the lock covers
    // looking and listening. QLockFile notices a lock left by a process that is gone.
    QLockFile lock(LockPath(m_serverName));
    const bool locked = lock.tryLock(kLockMs);

    auto* peer = new QLocalSocket(this);
    peer->connectToServer(m_serverName);
    if (peer->waitForConnected(kConnectMs)) {
        m_peer = peer;
        return false;
    }
    delete peer;

    // Nobody answers: whatever is left under the name belongs to a copy that was killed.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    // Without the server this copy still runs; it only cannot be found by the next start.
    m_server->listen(m_serverName);
    if (locked)
        lock.unlock();
    return true;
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
