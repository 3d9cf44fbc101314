#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

// A plain local stream socket (AF_UNIX) for the single instance, without Qt Network: its
// descriptors are non-blocking, not handed down to programs this one starts, and never
// raise SIGPIPE. POSIX only; the Windows build talks over Qt's named pipe instead.
namespace LocalSocket {

// Where a server of that name lives: an absolute name as it is, a plain one in the temporary
// folder.
QByteArray SocketPath(const QString& serverName);

// True when the path fits a socket address; a shortened path would be another socket.
bool Fits(const QByteArray& path);

// A listening socket at path, or -1 (tooLong: the path, or the place it is bound at first,
// does not fit). It is bound in a new folder closed to others, given the user's mode and only
// then moved to its name, so that nobody connects before the mode is set.
int Listen(const QByteArray& path, int backlog, bool& tooLong);

// A connection to the server at path, or -1, trying for at most waitMs: a listener whose queue
// is full is tried again every pollMs; a missing or dead socket fails at once.
int Connect(const QByteArray& path, int waitMs, unsigned long pollMs);

// The next waiting connection, or -1; noneWaiting tells a queue found empty from a failure
// (such as running out of descriptors).
int Accept(int listener, bool& noneWaiting);

// Bytes read: the count, 0 when the other end closed or the connection broke, -1 when nothing
// waits now.
qsizetype Receive(int fd, char* buffer, qsizetype size);

// Sends all of bytes, waiting at most waitMs for room; true when everything went.
bool SendAll(int fd, const QByteArray& bytes, int waitMs);

// Closes fd if it is open and marks it closed (-1).
void Close(int& fd);

// Removes whatever is at path.
void Remove(const QByteArray& path);

} // namespace LocalSocket
