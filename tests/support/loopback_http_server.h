#pragma once

#include "support/http_request.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// What the server answers to one path.
struct CannedReply
{
    enum class Delivery {
        Whole, // head and body at once
        Slow, // the body in small pieces with a pause between them
        Stall, // nothing at all, the connection stays open
        CutOff, // announces the whole body, sends half of it and closes
        Huge, // the body, then filler bytes up to hugeSize in all, streamed
        EndlessHeaderLine, // a status line, then one header line that never ends
        EndlessContinue, // "100 Continue" heads, one after the other, for ever
    };

    int status = 200;
    QByteArray reason = "OK";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Delivery delivery = Delivery::Whole;
    int pieceSize = 64; // Slow
    int pauseMs = 20; // Slow
    qint64 hugeSize = 0; // Huge
    bool announceLength = true; // Content-Length header (a Huge body may go without one)

    static CannedReply Page(
        const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    static CannedReply Status(int status, const QByteArray& reason, const QByteArray& body = {});
    static CannedReply Redirect(const QByteArray& location, int status = 302);
};

// A small HTTP/1.1 server on a loopback address. One request per connection. With
// credentials required, a request without the matching Basic credentials gets 401. Given a
// certificate, it speaks HTTPS and plain HTTP on the same port, as the client's first byte
// says, so that a redirect can change the scheme and keep the port.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool Listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 Port() const;
    QHostAddress Address() const;
    // "host:port", as the domain field would carry it.
    QString Authority() const;

    void RequireCredentials(const QString& user, const QString& password);
    // Credentials are also taken in Windows-1252 (older hosts), or only in it.
    enum class CredentialCharset { Utf8, Cp1252Only };
    void SetCredentialCharset(CredentialCharset charset) { m_charset = charset; }
    // The challenge of a 401 answer.
    void SetChallenge(const QByteArray& challenge) { m_challenge = challenge; }
    void UseCertificate(const QString& certificateFile, const QString& keyFile);
    void SetReply(const QByteArray& path, const CannedReply& reply);
    // Paths without their own reply get 404.

    const QList<ReceivedRequest>& Requests() const { return m_requests; }
    // Connections accepted so far (a stalled one counts too), and those still open.
    int ConnectionCount() const { return m_connections; }
    int OpenConnections() const { return m_connections - m_closed; }

private:
    void OnIncoming(qintptr descriptor);
    void Serve(qintptr descriptor, bool tls);
    void Answer(QTcpSocket* socket, const ReceivedRequest& request);
    bool Accepts(const ReceivedRequest& request) const;

    QTcpServer* m_server;
    QByteArray m_certificate;
    QByteArray m_key;
    CredentialCharset m_charset = CredentialCharset::Utf8;
    QByteArray m_challenge = "Basic realm=\"Statistik\"";
    int m_closed = 0;
    QHash<QByteArray, CannedReply> m_replies;
    bool m_requireCredentials = false;
    QString m_user;
    QString m_password;
    QList<ReceivedRequest> m_requests;
    int m_connections = 0;
};
