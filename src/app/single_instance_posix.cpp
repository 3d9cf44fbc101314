#include "app/single_instance.h"

#include "app/single_instance_wire.h"
#include "platform/local_peer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#if !defined(MSG_NOSIGNAL)
#define MSG_NOSIGNAL 0
#endif

using namespace SingleInstanceWire;

namespace {

// The listener's queue; a start that finds it full tries again.
constexpr int kBacklog = 16;
// After running out of descriptors the listener rests this long instead of spinning.
constexpr int kAcceptPauseMs = 1000;

// Where the socket lives: an absolute name as it is, a plain one in the temporary folder.
QByteArray SocketPath(const QString& serverName)
{
    return QFile::encodeName(
        QDir::isAbsolutePath(serverName) ? serverName : QDir::temp().filePath(serverName));
}

// The address of path; false when it does not fit, since a shortened path is another socket.
bool AddressOf(const QByteArray& path, sockaddr_un& address)
{
    address = sockaddr_un {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

void WarnTooLong(const QByteArray& path)
{
    qWarning("Einzelinstanz: Der Pfad des lokalen Sockets ist zu lang: %s", path.constData());
}

void Close(int& fd)
{
    if (fd >= 0) {
        // Not retried after EINTR: the descriptor is released either way on Linux.
        ::close(fd);
        fd = -1;
    }
}

// Non-blocking, and not handed down to programs this copy starts (a browser, a viewer).
[[maybe_unused]] bool MakeNonBlockingCloseOnExec(int fd)
{
    const int status = ::fcntl(fd, F_GETFL);
    const int descriptor = ::fcntl(fd, F_GETFD);
    return status != -1 && descriptor != -1 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) != -1
        && ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) != -1;
}

void KeepSigpipeAway([[maybe_unused]] int fd)
{
#if defined(SO_NOSIGPIPE)
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

int OpenSocket()
{
#if defined(SOCK_CLOEXEC) && defined(SOCK_NONBLOCK)
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
#else
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && !MakeNonBlockingCloseOnExec(fd))
        Close(fd);
#endif
    if (fd >= 0)
        KeepSigpipeAway(fd);
    return fd;
}

// The next waiting connection, or -1 with errno set (EAGAIN when none waits).
int AcceptFrom(int listener)
{
    for (;;) {
#if defined(SOCK_CLOEXEC) && defined(SOCK_NONBLOCK)
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
#else
        int fd = ::accept(listener, nullptr, nullptr);
        if (fd >= 0 && !MakeNonBlockingCloseOnExec(fd)) {
            Close(fd);
            continue;
        }
#endif
        // A start that gave up while waiting in the queue is simply gone.
        if (fd < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        if (fd >= 0)
            KeepSigpipeAway(fd);
        return fd;
    }
}

// Waits until fd takes bytes, until ms have passed since the timer started.
bool WaitWritable(int fd, const QElapsedTimer& since, int ms)
{
    for (;;) {
        const qint64 left = ms - since.elapsed();
        if (left <= 0)
            return false;
        pollfd entry {fd, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, int(left));
        if (ready > 0)
            return (entry.revents & POLLOUT) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// One attempt, as long as a local socket's connect waits: a listener whose queue is full is
// tried again; a missing or dead socket fails at once.
int ConnectTo(const sockaddr_un& address)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int fd = OpenSocket();
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            // The connection goes on by itself; its outcome is the socket's error.
            int outcome = 0;
            socklen_t length = sizeof outcome;
            if (WaitWritable(fd, waited, kConnectMs)
                && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &outcome, &length) == 0 && outcome == 0)
                return fd;
            Close(fd);
            return -1;
        }
        Close(fd);
        if (error != EAGAIN || waited.elapsed() >= kConnectMs)
            return -1;
        QThread::msleep(kPollMs);
    }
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
        Close(m_fd);
    }

    void Read()
    {
        char chunk[kLongestCommand + 1];
        while (m_fd >= 0) {
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (got <= 0) {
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
        Close(m_fd);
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
    Close(m_peer);
}

void SingleInstance::RemoveDeadServer()
{
    const QByteArray path = SocketPath(m_serverName);
    ::unlink(path.constData());
}

bool SingleInstance::ConnectToRunningCopy()
{
    const QByteArray path = SocketPath(m_serverName);
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        WarnTooLong(path);
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    do {
        int peer = ConnectTo(address);
        if (peer >= 0) {
            // Whoever else listens there gets nothing, not even the word "show".
            if (PeerIsThisUser(peer)) {
                m_peer = peer;
                return true;
            }
            Close(peer);
            return false;
        }
        QThread::msleep(kPollMs);
    } while (waited.elapsed() < kListenWaitMs);
    return false;
}

void SingleInstance::Listen()
{
    // Without the server this copy still runs; the lock keeps a second one from starting.
    const QByteArray path = SocketPath(m_serverName);
    // Bound in a new folder closed to others, given the user's mode and only then moved to
    // its name, so that nobody connects before the mode is set.
    QByteArray folder = path + "-XXXXXX";
    sockaddr_un address;
    // Both the name and the place it is bound at must fit; a shortened one is another socket.
    if (!AddressOf(path, address) || !AddressOf(folder + "/s", address)) {
        WarnTooLong(path);
        return;
    }
    if (::mkdtemp(folder.data()) == nullptr)
        return;
    const QByteArray boundPath = folder + "/s";
    AddressOf(boundPath, address);
    int listener = OpenSocket();
    const bool listening = listener >= 0
        && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::chmod(boundPath.constData(), S_IRUSR | S_IWUSR) == 0
        && ::listen(listener, kBacklog) == 0
        && ::rename(boundPath.constData(), path.constData()) == 0;
    if (!listening) {
        Close(listener);
        ::unlink(boundPath.constData());
    }
    ::rmdir(folder.constData());
    if (!listening)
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
    Close(m_listener);
    ::unlink(m_boundPath.constData());
}

bool SingleInstance::HandOver()
{
    if (m_peer < 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    while (sent < kShowCommand.size()) {
        const ssize_t wrote = ::send(m_peer, kShowCommand.constData() + sent,
            size_t(kShowCommand.size() - sent), MSG_NOSIGNAL);
        if (wrote >= 0)
            sent += wrote;
        else if (errno != EINTR
            && !((errno == EAGAIN || errno == EWOULDBLOCK)
                && WaitWritable(m_peer, waited, kConnectMs)))
            break;
    }
    Close(m_peer);
    return sent == kShowCommand.size();
}

void SingleInstance::OnNewConnection()
{
    for (;;) {
        int socket = AcceptFrom(m_listener);
        if (socket < 0) {
            // Out of descriptors: the waiting start stays queued; trying again at once would
            // only spin.
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_listenerNotifier->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, m_listenerNotifier,
                    [notifier = m_listenerNotifier] { notifier->setEnabled(true); });
            }
            return;
        }
        if (!PeerIsThisUser(socket)) {
            // Another user's process: nothing it sent is read.
            Close(socket);
            continue;
        }
        auto* connection = new StartConnection(
            socket, [this] { Q_EMIT ShowRequested(); }, this);
        // The command may have arrived with the connection.
        connection->Read();
    }
}
