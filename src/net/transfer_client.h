#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One piece of the response body, or why it could not be read.
struct TransferChunk
{
    QString text; // empty when nothing is left
    bool failed = false;
    int errorCode = 0;
    QString errorText;
};

// The HTTP transfer of the statistics page: one GET at a time, its outcome reported as a
// state change (11 failed, 12 response complete), the body then read in pieces of text.
class TransferClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStateFailed = 11;
    static constexpr int kStateResponseComplete = 12;
    static constexpr int kDefaultTimeoutMs = 60 * 1000;
    static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
    static constexpr int kMaxRedirects = 10;

    // Failure codes of our own; the others are QNetworkReply::NetworkError values.
    enum Failure {
        InvalidAddress = 1001,
        BodyTooLarge = 1002,
        TimedOut = 1003,
        BadRedirect = 1004,
        NothingToRead = 1005,
    };

    explicit TransferClient(QObject* parent = nullptr);
    ~TransferClient() override;

    // True from Execute until the failure is reported, the last piece of the body has been
    // read (an empty chunk) or the transfer is cancelled.
    bool StillExecuting() const { return m_running; }

    // Starts a GET of the address; a running transfer is cancelled first. The address's user
    // name and password are sent as Basic credentials, to the address's own host only.
    void Execute(const QUrl& url);

    // The next piece of the body after state 12, at most size characters.
    TransferChunk ReadChunk(qsizetype size);

    // Stops the transfer at once; no state change follows.
    void Cancel();

    // The last failure.
    int ResponseCode() const { return m_failureCode; }
    QString ResponseInfo() const { return m_failureText; }
    // The HTTP status of the last complete response; 0 until one has arrived.
    int HttpStatus() const { return m_httpStatus; }

    // Time without any progress after which the request fails.
    void SetRequestTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int RequestTimeout() const { return m_timeoutMs; }

    // Route the following requests through an HTTP proxy, or use the system's configuration.
    void UseHttpProxy(const QString& host, quint16 port);
    void UseSystemProxy();

Q_SIGNALS:
    void StateChanged(int state);

private:
    void SendRequest(const QUrl& url, bool withCredentials);
    void OnMetaData();
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    bool FollowRedirect(const QUrl& target);
    bool IsOrigin(const QUrl& url) const;
    void Fail(int code, const QString& text);
    void DropReply();
    void EmitLater(int state);

    QNetworkAccessManager* m_manager;
    QTimer* m_timeout;
    QNetworkReply* m_reply = nullptr;
    bool m_useHttpProxy = false;
    QNetworkProxy m_httpProxy;

    bool m_running = false;
    quint64 m_generation = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_redirects = 0;
    QUrl m_origin;
    QString m_user;
    QString m_password;

    QByteArray m_bytes;
    bool m_hasBody = false;
    QString m_body;
    qsizetype m_readPos = 0;

    int m_failureCode = 0;
    QString m_failureText;
    int m_httpStatus = 0;
};
