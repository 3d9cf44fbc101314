#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy per user and desktop session. The first copy holds a lock file for as long
// as it runs and listens on a local server beside it; a later start finds the lock held, hands
// over to that server and ends. Each side makes sure the other runs as the same user before a
// byte is exchanged. A copy that was killed leaves a lock of a process that is gone and a dead
// socket, which the next start clears at once; an unreadable lock is cleared after a moment,
// and whatever else is in the socket's place is moved aside.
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

    const QString& ServerName() const { return m_serverName; }

Q_SIGNALS:
    // Another start asked this copy to show its window.
    void ShowRequested();

private:
    enum class LockState { Taken, HeldByRunningCopy, Unavailable };
    LockState TakeLock();
    bool ConnectToRunningCopy();
    void Listen();
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_peer = nullptr;
};
