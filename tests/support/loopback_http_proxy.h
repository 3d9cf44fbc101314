#pragma once

#include "support/http_request.h"

#include <QList>
#include <QObject>

class QTcpServer;

// A forwarding HTTP proxy on 127.0.0.1 for plain http addresses. It records every request
// it forwards, then relays the upstream answer back. One request per connection.
class LoopbackHttpProxy : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackHttpProxy(QObject* parent = nullptr);
    ~LoopbackHttpProxy() override;

    bool Listen();
    quint16 Port() const;

    const QList<ReceivedRequest>& Forwarded() const { return m_forwarded; }

private:
    void OnNewConnection();

    QTcpServer* m_server;
    QList<ReceivedRequest> m_forwarded;
};
