#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

using HeaderLine = std::pair<QByteArray, QByteArray>;

constexpr qint64 kHugePiece = 64 * 1024;

QByteArray Head(const CannedReply& reply, qint64 length)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (reply.announceLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// Sends the body piece by piece, then closes.
void SendSlowly(QTcpSocket* socket, QByteArray rest, int pieceSize, int pauseMs)
{
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(pieceSize));
    rest.remove(0, pieceSize);
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(pauseMs, socket, [guard, rest, pieceSize, pauseMs] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            SendSlowly(guard, rest, pieceSize, pauseMs);
    });
}

// Streams filler bytes while the client keeps reading.
void StreamHuge(QTcpSocket* socket, const QByteArray& prefix, qint64 total)
{
    auto* sent = new qint64(0);
    // The prefix (a real page, say) goes first; filler makes up the rest.
    socket->write(prefix);
    *sent = prefix.size();
    auto feed = [socket, total, sent] {
        while (*sent < total && socket->bytesToWrite() < 4 * kHugePiece) {
            const qint64 piece = std::min(kHugePiece, total - *sent);
            socket->write(QByteArray(piece, 'x'));
            *sent += piece;
        }
        if (*sent >= total)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    QObject::connect(socket, &QObject::destroyed, [sent] { delete sent; });
    feed();
}

} // namespace

CannedReply CannedReply::Page(const QByteArray& body, const QByteArray& contentType)
{
    CannedReply reply;
    reply.body = body;
    if (!contentType.isEmpty())
        reply.headers.append(HeaderLine("Content-Type", contentType));
    return reply;
}

CannedReply CannedReply::Status(int status, const QByteArray& reason, const QByteArray& body)
{
    CannedReply reply;
    reply.status = status;
    reply.reason = reason;
    reply.body = body;
    reply.headers.append(HeaderLine("Content-Type", "text/html"));
    return reply;
}

CannedReply CannedReply::Redirect(const QByteArray& location, int status)
{
    CannedReply reply = Status(status, "Found", "<html>moved</html>");
    reply.headers.append(HeaderLine("Location", location));
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::Listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 LoopbackHttpServer::Port() const
{
    return m_server->serverPort();
}

QHostAddress LoopbackHttpServer::Address() const
{
    return m_server->serverAddress();
}

QString LoopbackHttpServer::Authority() const
{
    return Address().toString() + QLatin1Char(':') + QString::number(Port());
}

void LoopbackHttpServer::RequireCredentials(const QString& user, const QString& password)
{
    m_requireCredentials = true;
    m_user = user;
    m_password = password;
}

void LoopbackHttpServer::SetReply(const QByteArray& path, const CannedReply& reply)
{
    m_replies.insert(path, reply);
}

void LoopbackHttpServer::OnNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto* head = new QByteArray;
        connect(socket, &QObject::destroyed, [head] { delete head; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            if (head->endsWith("\r\n\r\n") && head->size() > 4)
                return; // answered already; ignore anything further
            *head += socket->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const std::optional<ReceivedRequest> request = ParseRequestHead(head->left(end));
            head->truncate(end + 4);
            if (!request) {
                socket->disconnectFromHost();
                return;
            }
            m_requests.append(*request);
            Answer(socket, *request);
        });
    }
}

void LoopbackHttpServer::Answer(QTcpSocket* socket, const ReceivedRequest& request)
{
    if (m_requireCredentials) {
        const auto credentials = request.BasicCredentials();
        if (!credentials || credentials->first != m_user || credentials->second != m_password) {
            CannedReply denied = CannedReply::Status(401, "Unauthorized", "<html>401</html>");
            denied.headers.append(HeaderLine("WWW-Authenticate", "Basic realm=\"Statistik\""));
            socket->write(Head(denied, denied.body.size()) + denied.body);
            socket->disconnectFromHost();
            return;
        }
    }
    const auto found = m_replies.constFind(request.Path());
    const CannedReply reply = found != m_replies.constEnd()
        ? *found
        : CannedReply::Status(404, "Not Found", "<html>404</html>");

    switch (reply.delivery) {
    case CannedReply::Delivery::Whole:
        socket->write(Head(reply, reply.body.size()) + reply.body);
        socket->disconnectFromHost();
        break;
    case CannedReply::Delivery::Slow:
        socket->write(Head(reply, reply.body.size()));
        SendSlowly(socket, reply.body, reply.pieceSize, reply.pauseMs);
        break;
    case CannedReply::Delivery::Stall:
        break;
    case CannedReply::Delivery::CutOff:
        socket->write(Head(reply, reply.body.size()) + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case CannedReply::Delivery::Huge:
        socket->write(Head(reply, reply.hugeSize));
        StreamHuge(socket, reply.body, reply.hugeSize);
        break;
    }
}
