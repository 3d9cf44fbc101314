#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running copy per user and desktop session. The first copy listens on a local server;
// a later start finds it there, hands over and ends. A copy that was killed leaves at most a
// dead socket file, which the next start removes, so nothing can block it.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the running copy from now on; false when another copy answered.
    bool Claim();
    // Asks the running copy found by Claim() to show its window, as a tray click would.
    bool HandOver();

    const QString& ServerName() const { return m_serverName; }

Q_SIGNALS:
    // Another start asked this copy to show its window.
    void ShowRequested();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_peer = nullptr;
};
