#include "app/single_instance.h"

#include "app/single_instance_wire.h"
#include "platform/local_peer.h"
#include "platform/local_socket.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace SingleInstanceWire;

namespace {

// The listener's queue; a start that finds it full tries again.
constexpr int kBacklog = 16;
// After running out of descriptors the listener rests this long instead of spinning.
constexpr int kAcceptPauseMs = 1000;

void WarnTooLong(const QByteArray& path)
{
    qWarning("Einzelinstanz: Der Pfad des lokalen Sockets ist zu lang: %s", path.constData());
}

// A start that connected: its first line is read, never more than a command's length, and
// the connection is closed after it, after anything else, or after kIdleMs of silence.
class StartConnection final : public QObject
{
public:
    StartConnection(int fd, std::function<void()> onShow, QObject* parent)
        : QObject(parent)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
        , m_onShow(std::move(onShow))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kIdleMs, this, [this] { Finish(); });
    }
    ~StartConnection() override
    {
        m_notifier.setEnabled(false);
        LocalSocket::Close(m_fd);
    }

    void Read()
    {
        char chunk[kLongestCommand + 1];
        while (m_fd >= 0) {
            const qsizetype got = LocalSocket::Receive(m_fd, chunk, sizeof chunk);
            if (got < 0)
                return;
            if (got == 0) {
                // Closed or broken before a whole line: nothing to do.
                Finish();
                return;
            }
            m_received.append(chunk, got);
            const qsizetype end = m_received.indexOf('\n');
            if (end >= 0) {
                const bool show = m_received.left(end + 1) == kShowCommand;
                // Called from the stack: a slot may end the single instance and this with it.
                const std::function<void()> onShow = m_onShow;
                Finish();
                if (show)
                    onShow();
                return;
            }
            if (m_received.size() > kLongestCommand) {
                Finish();
                return;
            }
        }
    }

private:
    void Finish()
    {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        LocalSocket::Close(m_fd);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    std::function<void()> m_onShow;
    QByteArray m_received;
};

} // namespace

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that a copy taking the lock next never loses its
    // new socket to this one's removal.
    StopListening();
    LocalSocket::Close(m_peer);
}

void SingleInstance::RemoveDeadServer()
{
    LocalSocket::Remove(LocalSocket::SocketPath(m_serverName));
}

bool SingleInstance::ConnectToRunningCopy()
{
    const QByteArray path = LocalSocket::SocketPath(m_serverName);
    if (!LocalSocket::Fits(path)) {
        WarnTooLong(path);
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    do {
        int peer = LocalSocket::Connect(path, kConnectMs, kPollMs);
        if (peer >= 0) {
            // Whoever else listens there gets nothing, not even the word "show".
            if (PeerIsThisUser(peer)) {
                m_peer = peer;
                return true;
            }
            LocalSocket::Close(peer);
            return false;
        }
        QThread::msleep(kPollMs);
    } while (waited.elapsed() < kListenWaitMs);
    return false;
}

void SingleInstance::Listen()
{
    // Without the server this copy still runs; the lock keeps a second one from starting.
    const QByteArray path = LocalSocket::SocketPath(m_serverName);
    bool tooLong = false;
    const int listener = LocalSocket::Listen(path, kBacklog, tooLong);
    if (tooLong)
        WarnTooLong(path);
    if (listener < 0)
        return;
    m_listener = listener;
    m_boundPath = path;
    m_listenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(
        m_listenerNotifier, &QSocketNotifier::activated, this, &SingleInstance::OnNewConnection);
}

void SingleInstance::StopListening()
{
    if (m_listener < 0)
        return;
    delete m_listenerNotifier;
    m_listenerNotifier = nullptr;
    LocalSocket::Close(m_listener);
    LocalSocket::Remove(m_boundPath);
}

bool SingleInstance::HandOver()
{
    if (m_peer < 0)
        return false;
    const bool sent = LocalSocket::SendAll(m_peer, kShowCommand, kConnectMs);
    LocalSocket::Close(m_peer);
    return sent;
}

void SingleInstance::OnNewConnection()
{
    for (;;) {
        bool noneWaiting = false;
        int socket = LocalSocket::Accept(m_listener, noneWaiting);
        if (socket < 0) {
            // Out of descriptors: the waiting start stays queued; trying again at once would
            // only spin.
            if (!noneWaiting) {
                m_listenerNotifier->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, m_listenerNotifier,
                    [notifier = m_listenerNotifier] { notifier->setEnabled(true); });
            }
            return;
        }
        if (!PeerIsThisUser(socket)) {
            // Another user's process: nothing it sent is read.
            LocalSocket::Close(socket);
            continue;
        }
        auto* connection = new StartConnection(
            socket, [this] { Q_EMIT ShowRequested(); }, this);
        // The command may have arrived with the connection.
        connection->Read();
    }
}
