#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
#if defined(Q_OS_WIN)
class QLocalServer;
class QLocalSocket;
#else
class QSocketNotifier;
#endif

// One running copy per user and desktop session. The first copy holds a lock file for as long
// as it runs and listens on a local server beside it; a later start finds the lock held, hands
// over to that server and ends. Each side makes sure the other runs as the same user before a
// byte is exchanged. A copy that was killed leaves a lock of a process that is gone and a dead
// socket, which the next start clears at once; an unreadable lock is cleared after a moment,
// and whatever else is in the socket's place is moved aside.
// The server is a plain local socket on POSIX (Qt Core only, so that Qt Network is not loaded
// with the window) and Qt's named pipe on Windows.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the running copy from now on; false when another copy runs.
    bool Claim();
    // Asks the running copy found by Claim() to show its window, as a tray click would. False
    // when it could not be reached.
    bool HandOver();

Q_SIGNALS:
    // Another start asked this copy to show its window.
    void ShowRequested();

private:
    enum class LockState { Taken, HeldByRunningCopy, Unavailable };
    LockState TakeLock();
    void ClearSocketPath();
    // Removes a dead server's socket (or a stray file) at the name, per platform.
    void RemoveDeadServer();
    bool ConnectToRunningCopy();
    void Listen();
    void OnNewConnection();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
#if defined(Q_OS_WIN)
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QLocalSocket* m_peer = nullptr;
#else
    void StopListening();

    int m_listener = -1;
    QSocketNotifier* m_listenerNotifier = nullptr;
    // The socket file this copy bound, removed when it stops listening.
    QByteArray m_boundPath;
    int m_peer = -1;
#endif
};
