/*
 * Serves canned HTTP replies over loopback for tests, plain or over TLS on the same port. Each
 * accepted descriptor goes to OnIncoming. When a certificate is set, OnIncoming peeks at the first
 * byte to choose TLS or plain. Serve then wraps the descriptor in a socket, collects the request
 * head, records it and calls Answer. Answer checks Basic credentials when they are required, looks
 * up the reply by path, and sends it whole, slowly, cut in half, endlessly or not at all.
 * m_connections and m_closed count the connections that were accepted and those that ended.
 */
#include "support/loopback_http_server.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using HeaderLine = std::pair<QByteArray, QByteArray>;

// Size of one piece in the streaming replies; they keep at most four pieces waiting in the
// socket's buffer.
constexpr qint64 kHugePiece = 64 * 1024;

QByteArray Head(const CannedReply& reply, qint64 length)
{
    // Example: status 404 with the reason "Not Found" gives "HTTP/1.1 404 Not Found".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // `length` is passed on its own because Huge announces hugeSize rather than the body's size;
    // with announceLength off, the client can only find the end by the close.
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
    // The timer keeps its own copy of the rest, so each step carries the bytes still to send.
    // Example: 10 bytes with pieceSize 4 go out as 4, 4 and 2, and the close follows one more
    // pause.
    rest.remove(0, pieceSize);
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(pauseMs, socket, [guard, rest, pieceSize, pauseMs] {
        // The timer is tied to the socket, and the guard checks that the socket still exists and
        // is connected, so the chain stops once the client has gone.
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            SendSlowly(guard, rest, pieceSize, pauseMs);
    });
}

// Streams filler bytes while the client keeps reading.
void StreamHuge(QTcpSocket* socket, const QByteArray& prefix, qint64 total)
{
    // The counter is shared by every call of feed and freed when the socket is destroyed.
    auto* sent = new qint64(0);
    // The prefix (a real page, say) goes first; filler makes up the rest.
    socket->write(prefix);
    *sent = prefix.size();
    auto feed = [socket, total, sent] {
        // Adds filler only while less than 256 KiB waits, so the filler follows the client's
        // reading speed instead of piling up in memory. Example: a total of 1,000,000 with a
        // 10-byte prefix takes 15 full pieces and one piece of 16,950 bytes.
        while (*sent < total && socket->bytesToWrite() < 4 * kHugePiece) {
            const qint64 piece = std::min(kHugePiece, total - *sent);
            socket->write(QByteArray(piece, 'x'));
            *sent += piece;
        }
        // Disconnects only once everything is queued; Qt sends the queued bytes before it closes.
        if (*sent >= total)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    QObject::connect(socket, &QObject::destroyed, [sent] { delete sent; });
    feed();
}

// Writes the head, then the unit over and over while the client keeps reading.
void StreamForever(QSslSocket* socket, const QByteArray& head, const QByteArray& unit)
{
    socket->write(head);
    // Never ends by itself: the stream stops only when the client closes or the socket is
    // destroyed.
    auto feed = [socket, unit] {
        // Encrypted data leaves the plain buffer at once; what waits is counted there.
        qint64 written = 0;
        while (socket->bytesToWrite() + socket->encryptedBytesToWrite() < 4 * kHugePiece
            && written < 4 * kHugePiece) {
            socket->write(unit);
            written += unit.size();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    // Both kinds of write progress refill the buffer, so the stream keeps going whether or not the
    // socket is encrypted.
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, feed);
    feed();
}

// Hands the accepted descriptors over instead of wrapping them, so that the first byte can be
// looked at before anyone reads it.
class DescriptorServer final : public QTcpServer
{
public:
    // Set in LoopbackHttpServer's constructor; it receives each accepted descriptor.
    std::function<void(qintptr)> onIncoming;

protected:
    // Because of this override, QTcpServer makes no socket of its own and queues no pending
    // connection.
    void incomingConnection(qintptr descriptor) override { onIncoming(descriptor); }
};

} // namespace

CannedReply CannedReply::Page(const QByteArray& body, const QByteArray& contentType)
{
    CannedReply reply;
    reply.body = body;
    // An empty content type adds no Content-Type header.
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
    // The reason stays "Found" whatever the status is; for example, 301 gives "301 Found".
    CannedReply reply = Status(status, "Found", "<html>moved</html>");
    reply.headers.append(HeaderLine("Location", location));
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new DescriptorServer)
{
    m_server->setParent(this);
    // Sends each accepted descriptor to OnIncoming; through setParent this object owns the server.
    static_cast<DescriptorServer*>(m_server)->onIncoming
        = [this](qintptr descriptor) { OnIncoming(descriptor); };
}

void LoopbackHttpServer::UseCertificate(const QString& certificateFile, const QString& keyFile)
{
    QFile certificate(certificateFile);
    QFile key(keyFile);
    // The bytes are kept only when both files open; otherwise the earlier values stay, and an
    // empty certificate means plain serving only.
    if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        m_certificate = certificate.readAll();
        m_key = key.readAll();
    }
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
    // Replaces any reply set earlier for the same path; the request's path, without its query, has
    // to match exactly.
    m_replies.insert(path, reply);
}

void LoopbackHttpServer::OnIncoming(qintptr descriptor)
{
    // Counts every accepted connection, including the ones closed below without being served.
    ++m_connections;
    if (m_certificate.isEmpty()) {
        Serve(descriptor, false);
        return;
    }
    // A TLS client speaks first with a handshake record (0x16); peeked, not read.
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    // Waits for the first readable event instead of reading, so a client that stays silent is not
    // served; the notifier fires once and is then removed.
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, descriptor] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        char first = 0;
        const ssize_t got = ::recv(int(descriptor), &first, 1, MSG_PEEK);
        // A client that closed or failed before sending anything is closed here and counted as
        // closed.
        if (got <= 0) {
            ::close(int(descriptor));
            ++m_closed;
            return;
        }
        // Any first byte other than 0x16 is served as plain HTTP on the same port.
        Serve(descriptor, first == 0x16);
    });
}

void LoopbackHttpServer::Serve(qintptr descriptor, bool tls)
{
    // QSslSocket serves both kinds; without startServerEncryption it works as a plain TCP socket.
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        ++m_closed;
        socket->deleteLater();
    });
    if (tls) {
        socket->setLocalCertificate(QSslCertificate(m_certificate));
        // The key is read as an elliptic-curve key in the default PEM encoding.
        socket->setPrivateKey(QSslKey(m_key, QSsl::Ec));
        // VerifyNone means the server asks the client for no certificate.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // A client that rejects the certificate just goes away.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
        socket->startServerEncryption();
    }
    auto* head = new QByteArray;
    connect(socket, &QObject::destroyed, [head] { delete head; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head, tls] {
        if (head->endsWith("\r\n\r\n") && head->size() > 4)
            return; // answered already; ignore anything further
        *head += socket->readAll();
        const qsizetype end = head->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        std::optional<ReceivedRequest> request = ParseRequestHead(head->left(end));
        // The truncated head keeps its blank-line ending, which the check at the top relies on;
        // any body bytes are thrown away.
        head->truncate(end + 4);
        if (!request) {
            socket->disconnectFromHost();
            return;
        }
        // The request is recorded before Answer runs, so a denied request also appears in
        // m_requests.
        request->overTls = tls;
        m_requests.append(*request);
        Answer(socket, *request);
    });
}

bool LoopbackHttpServer::Accepts(const ReceivedRequest& request) const
{
    // Example: user "u" with password "p:q" must arrive as the bytes "u:p:q" after Base64
    // decoding.
    const QString pair = m_user + QLatin1Char(':') + m_password;
    // The test credentials stay within Latin-1, where Windows-1252 agrees with it.
    const QByteArray expected
        = m_charset == CredentialCharset::Utf8 ? pair.toUtf8() : pair.toLatin1();
    return request.BasicCredentialBytes() == expected;
}

void LoopbackHttpServer::Answer(QTcpSocket* socket, const ReceivedRequest& request)
{
    if (m_requireCredentials) {
        // A denial sends m_challenge as WWW-Authenticate and closes the connection, so a client
        // that retries with credentials has to open a new one.
        if (!Accepts(request)) {
            CannedReply denied = CannedReply::Status(401, "Unauthorized", "<html>401</html>");
            denied.headers.append(HeaderLine("WWW-Authenticate", m_challenge));
            socket->write(Head(denied, denied.body.size()) + denied.body);
            socket->disconnectFromHost();
            return;
        }
    }
    // The lookup uses the path without its query; an unknown path gets a 404 page.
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
        // Stall writes nothing and leaves the connection open until the client gives up.
        break;
    case CannedReply::Delivery::CutOff:
        // When announceLength is set, the head announces the full length, then half the body is
        // sent and the connection closes. Example: a 10-byte body announces 10 and sends 5.
        socket->write(Head(reply, reply.body.size()) + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case CannedReply::Delivery::Huge:
        // The head announces hugeSize, and StreamHuge sends the body first, then filler up to that
        // total.
        socket->write(Head(reply, reply.hugeSize));
        StreamHuge(socket, reply.body, reply.hugeSize);
        break;
    case CannedReply::Delivery::EndlessHeaderLine:
        // The cast holds because Serve creates every socket as a QSslSocket. After the status line
        // comes a single header whose value keeps growing in 64 KiB pieces of 'a' and never ends.
        StreamForever(static_cast<QSslSocket*>(socket),
            "HTTP/1.1 200 OK\r\nX-Endlos: ", QByteArray(kHugePiece, 'a'));
        break;
    case CannedReply::Delivery::EndlessContinue:
        // Sends interim 100 Continue responses without end and with no head first, so a final
        // response never arrives.
        StreamForever(static_cast<QSslSocket*>(socket), {}, "HTTP/1.1 100 Continue\r\n\r\n");
        break;
    }
}
