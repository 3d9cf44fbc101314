/*
 * Wraps POSIX local stream sockets for talking between copies of this program, each taking a path
 * or a server name. A server name becomes a path through SocketPath, is checked against the
 * address size with Fits, and is served with Listen and Accept, while a client reaches it with
 * Connect. Every socket made here is non-blocking and close-on-exec, so SendAll and Connect wait
 * with poll against one timer, and Receive reports "nothing yet" apart from end of stream.
 * Descriptors are plain ints, which Close sets to -1.
 */
#include "platform/local_socket.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#if !defined(MSG_NOSIGNAL)
#define MSG_NOSIGNAL 0
#endif

namespace {

// The address of path; false when it does not fit, since a shortened path is another socket.
bool AddressOf(const QByteArray& path, sockaddr_un& address)
{
    address = sockaddr_un {};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating zero, which the zeroed address supplies; on
    // Linux's 108-byte sun_path a 107-byte path fits and a 108-byte one does not.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Non-blocking, and not handed down to programs this copy starts (a browser, a viewer).
[[maybe_unused]] bool MakeNonBlockingCloseOnExec(int fd)
{
    // Both flag sets are read before either is written, so a failed read leaves the descriptor
    // unchanged.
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
    // Close sets fd to -1, so a socket whose flags could not be set is reported as a failed open.
    if (fd >= 0 && !MakeNonBlockingCloseOnExec(fd))
        LocalSocket::Close(fd);
#endif
    if (fd >= 0)
        KeepSigpipeAway(fd);
    return fd;
}

// Waits until fd takes bytes, until ms have passed since the timer started.
bool WaitWritable(int fd, const QElapsedTimer& since, int ms)
{
    for (;;) {
        // The time left is worked out again on each pass, so an EINTR does not restart the wait:
        // with ms 500 and 120 ms gone, poll waits at most 380 ms.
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

} // namespace

namespace LocalSocket {

QByteArray SocketPath(const QString& serverName)
{
    // A relative name is put in the temporary folder: "quorvane" becomes "/tmp/quorvane" when that
    // is the temporary folder.
    return QFile::encodeName(
        QDir::isAbsolutePath(serverName) ? serverName : QDir::temp().filePath(serverName));
}

bool Fits(const QByteArray& path)
{
    sockaddr_un address;
    return AddressOf(path, address);
}

// Binds in a fresh folder of its own, restricts the socket to its owner, starts listening and only
// then renames it onto path. Another copy therefore finds at path either nothing or a socket that
// already takes connections, and the rename replaces whatever was there before.
int Listen(const QByteArray& path, int backlog, bool& tooLong)
{
    // mkdtemp needs the six X at the end and replaces them in place.
    QByteArray folder = path + "-XXXXXX";
    sockaddr_un address;
    // Both the name and the place it is bound at must fit.
    tooLong = !AddressOf(path, address) || !AddressOf(folder + "/s", address);
    if (tooLong)
        return -1;
    if (::mkdtemp(folder.data()) == nullptr)
        return -1;
    const QByteArray boundPath = folder + "/s";
    // The length was checked above, and the name mkdtemp chose has as many bytes as the template,
    // so this cannot fail.
    AddressOf(boundPath, address);
    int listener = OpenSocket();
    const bool listening = listener >= 0
        && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::chmod(boundPath.constData(), S_IRUSR | S_IWUSR) == 0
        && ::listen(listener, backlog) == 0
        && ::rename(boundPath.constData(), path.constData()) == 0;
    // On any failure the listener is closed and the function returns -1.
    if (!listening) {
        Close(listener);
        ::unlink(boundPath.constData());
    }
    ::rmdir(folder.constData());
    return listener;
}

int Connect(const QByteArray& path, int waitMs, unsigned long pollMs)
{
    sockaddr_un address;
    if (!AddressOf(path, address))
        return -1;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int fd = OpenSocket();
        if (fd < 0)
            return -1;
        // A refused or missing socket (ECONNREFUSED, ENOENT) gives up at once. Only EAGAIN, which
        // a full listen queue gives, is retried below.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            // The connection goes on by itself; its outcome is the socket's error.
            int outcome = 0;
            socklen_t length = sizeof outcome;
            if (WaitWritable(fd, waited, waitMs)
                && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &outcome, &length) == 0 && outcome == 0)
                return fd;
            Close(fd);
            return -1;
        }
        Close(fd);
        // Every attempt uses a new socket, because a socket whose connect failed is not used
        // again.
        if (error != EAGAIN || waited.elapsed() >= waitMs)
            return -1;
        // The wait is measured from before the first attempt, so the retries together stay within
        // waitMs, give or take one pollMs.
        QThread::msleep(pollMs);
    }
}

int Accept(int listener, bool& noneWaiting)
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
        // Only an empty queue sets noneWaiting. Any other error returns -1 with it false, so the
        // caller can tell "nothing now" from a broken listener.
        noneWaiting = fd < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (fd >= 0)
            KeepSigpipeAway(fd);
        return fd;
    }
}

qsizetype Receive(int fd, char* buffer, qsizetype size)
{
    for (;;) {
        // Returns -1 when nothing can be read yet, 0 at end of stream and also for any other
        // error, else the byte count.
        const ssize_t got = ::recv(fd, buffer, size_t(size), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return -1;
        return got < 0 ? 0 : qsizetype(got);
    }
}

bool SendAll(int fd, const QByteArray& bytes, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote
            = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (wrote >= 0)
            sent += wrote;
        else if (errno != EINTR
            && !((errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(fd, waited, waitMs)))
            break;
    }
    // A partial send counts as failure. The bytes already sent stay sent.
    return sent == bytes.size();
}

void Close(int& fd)
{
    if (fd >= 0) {
        // Not retried after EINTR: the descriptor is released either way on Linux.
        ::close(fd);
        // Resetting the caller's variable makes a second Close of the same variable do nothing.
        fd = -1;
    }
}

void Remove(const QByteArray& path)
{
    ::unlink(path.constData());
}

} // namespace LocalSocket
