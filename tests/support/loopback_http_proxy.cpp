#include "support/loopback_http_proxy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The request as the origin server expects it: path only, hop-by-hop headers dropped.
QByteArray OriginRequest(const ReceivedRequest& request, const QUrl& url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray out = request.method + ' ' + path + " HTTP/1.1\r\n";
    for (const auto& [name, value] : request.headers) {
        const QByteArray lower = name.toLower();
        // The client's connection headers are dropped and a single Connection: close is added, so
        // the origin closes after answering, and that close ends the client's connection too.
        if (lower == "proxy-connection" || lower == "connection" || lower == "keep-alive")
            continue;
        out += name + ": " + value + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    return out;
}

} // namespace

LoopbackHttpProxy::LoopbackHttpProxy(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpProxy::OnNewConnection);
}

LoopbackHttpProxy::~LoopbackHttpProxy() = default;

bool LoopbackHttpProxy::Listen()
{
    // The program takes proxy ports up to 32767 only, below the kernel's ephemeral range.
    const int start = 20000 + int(QCoreApplication::applicationPid() % 10000);
    for (int i = 0; i < 2000; ++i) {
        // Tries up to 2000 ports, starting at an offset taken from the process id and wrapping
        // within 20000 to 31999. Example: process id 123456 starts at 23456, then 23457 and so on,
        // and 20000 follows 31999.
        if (m_server->listen(QHostAddress::LocalHost, quint16(20000 + (start - 20000 + i) % 12000)))
            return true;
    }
    return false;
}

quint16 LoopbackHttpProxy::Port() const
{
    return m_server->serverPort();
}

void LoopbackHttpProxy::OnNewConnection()
{
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        // The proxy owns each client, so a connection still open is deleted together with the
        // proxy.
        client->setParent(this);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // The head buffer lives on the heap, where the read handler shares it, and it is freed
        // when the client is destroyed.
        auto* head = new QByteArray;
        connect(client, &QObject::destroyed, [head] { delete head; });
        connect(client, &QTcpSocket::readyRead, this, [this, client, head] {
            // Once a complete head has been kept, any further bytes are ignored: one request per
            // connection.
            if (head->endsWith("\r\n\r\n") && head->size() > 4)
                return;
            *head += client->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const std::optional<ReceivedRequest> request = ParseRequestHead(head->left(end));
            // The head keeps its blank-line ending so that the check above sees it; any body bytes
            // are thrown away.
            head->truncate(end + 4);
            const QUrl url = request ? QUrl::fromEncoded(request->target) : QUrl();
            // Only absolute http targets that name a host are passed on; a plain path or an https
            // target gets 400 and is not recorded.
            if (!request || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
                client->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                              "Connection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            m_forwarded.append(*request);

            // The upstream socket is a child of the client, so it is deleted together with it; the
            // QPointer lets the handlers notice when the client is already gone.
            auto* upstream = new QTcpSocket(client);
            QPointer<QTcpSocket> clientGuard(client);
            connect(upstream, &QTcpSocket::connected, upstream,
                [upstream, out = OriginRequest(*request, url)] { upstream->write(out); });
            connect(upstream, &QTcpSocket::readyRead, upstream, [upstream, clientGuard] {
                if (clientGuard)
                    clientGuard->write(upstream->readAll());
            });
            auto finish = [clientGuard] {
                if (clientGuard)
                    clientGuard->disconnectFromHost();
            };
            connect(upstream, &QTcpSocket::disconnected, upstream, finish);
            connect(upstream, &QTcpSocket::errorOccurred, upstream,
                [upstream, finish](QAbstractSocket::SocketError error) {
                    // RemoteHostClosedError is skipped because disconnected already handles a
                    // normal end; other errors, such as a refused connection, close the client
                    // without an answer.
                    if (error != QAbstractSocket::RemoteHostClosedError)
                        finish();
                    Q_UNUSED(upstream);
                });
            // Port 80 is used when the target names none.
            upstream->connectToHost(url.host(), quint16(url.port(80)));
        });
    }
}
