#include "app/single_instance.h"

#include "app/single_instance_wire.h"
#include "platform/local_peer.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

using namespace SingleInstanceWire;

// Named pipes: the static Windows build links Qt Network anyway.

SingleInstance::~SingleInstance() = default;

void SingleInstance::RemoveDeadServer()
{
    QLocalServer::removeServer(m_serverName);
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
