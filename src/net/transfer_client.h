#pragma once

#include "net/tls_peer_record.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <curl/curl.h>

class CurlEventDriver;
class QTimer;

// One piece of the response body, or why it could not be read.
struct TransferChunk
{
    // A view into the decoded body, valid until the next read; empty when nothing is left.
    QStringView text;
    // With the empty piece only: the whole body, handed over in one piece, so that the reader
    // need not join the pieces again.
    QString body;
    bool failed = false;
    int errorCode = 0;
    QString errorText;
};

// The HTTP(S) transfer of the statistics page: one GET at a time, its outcome reported as a
// state change (11 failed, 12 response complete), the body then read in pieces of text.
// Every transfer ends: after a time without data, after an overall deadline, or when the
// head or the body grows beyond its cap. Redirects are followed here, so that the login goes
// only where it belongs.
class TransferClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStateFailed = 11;
    static constexpr int kStateResponseComplete = 12;
    static constexpr int kDefaultTimeoutMs = 60 * 1000;
    static constexpr int kDefaultDeadlineMs = 120 * 1000;
    static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 5;

    // Failure codes of our own; the others are curl's.
    enum Failure {
        InvalidAddress = 1001,
        BodyTooLarge = 1002,
        TimedOut = 1003,
        BadRedirect = 1004,
        NothingToRead = 1005,
        HeaderTooLarge = 1006,
        DeadlineExceeded = 1007,
        TooManyRedirects = 1008,
        CertificateRejected = 1009,
        InvalidResponse = 1010, // no status line that reads as HTTP/1.x or 2
    };

    explicit TransferClient(QObject* parent = nullptr);
    ~TransferClient() override;

    // True from Execute until the failure is reported, the last piece of the body has been
    // read (an empty chunk) or the transfer is cancelled.
    bool StillExecuting() const { return m_running; }

    // Starts a GET of the address; a running transfer is cancelled first. The address's user
    // name and password are sent as Basic credentials, to the address's own host only.
    void Execute(const QUrl& url);

    // The next piece of the body after state 12, at most size characters. The body is decoded
    // once when the response is complete; the pieces only walk through it.
    TransferChunk ReadChunk(qsizetype size);

    // Stops the transfer and closes its connection at once; no state change follows.
    void Cancel();

    // The last failure; the text is German and never holds the password.
    int ResponseCode() const { return m_failureCode; }
    QString ResponseInfo() const { return m_failureText; }

    // Status and reason phrase of the complete response (0 and empty before one).
    int HttpStatus() const { return m_status; }
    QByteArray HttpReason() const { return m_reason; }

    // Time without any data after which the request fails.
    void SetRequestTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int RequestTimeout() const { return m_timeoutMs; }
    // Time after which the whole check fails, however the data flows.
    void SetDeadline(int milliseconds) { m_deadlineMs = milliseconds; }

    // Certificates to trust instead of the system's store (a PEM file); empty for the store.
    void SetCertificateAuthorities(const QString& pemFile) { m_caFile = pemFile; }

    // Route the following requests through an HTTP proxy, or use the system's configuration.
    void UseHttpProxy(const QString& host, quint16 port);
    void UseSystemProxy();

Q_SIGNALS:
    void StateChanged(int state);

private:
    enum class Cap { None, Header, Body };

    void StartHop(const QUrl& url, bool withCredentials);
    void ApplyProxy(const QUrl& url);
    void OnFinished(CURL* easy, CURLcode result);
    void FollowRedirect(const QUrl& target);
    void FailFromCurl(CURLcode result);
    void OnInactivity();
    void Fail(int code, const QString& text);
    void ReleaseEasy();
    void EmitLater(int state);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    CurlEventDriver* m_driver;
    QTimer* m_inactivity;
    CURL* m_easy = nullptr;
    curl_slist* m_requestHeaders = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    TlsPeerRecord m_tls;

    bool m_useHttpProxy = false;
    QString m_proxyHost;
    quint16 m_proxyPort = 0;
    QString m_caFile;

    bool m_running = false;
    quint64 m_generation = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_deadlineMs = kDefaultDeadlineMs;
    QElapsedTimer m_started;
    int m_redirects = 0;
    bool m_retriedCp1252 = false;
    bool m_useCp1252 = false;
    QUrl m_current;
    bool m_currentHasCredentials = false;
    QString m_user;
    QString m_password;

    // Of the current hop.
    qint64 m_headerBytes = 0;
    Cap m_capHit = Cap::None;
    int m_status = 0;
    QByteArray m_reason;
    QByteArray m_challenge;
    QByteArray m_bytes;

    bool m_hasBody = false;
    QString m_body;
    qsizetype m_readPos = 0;

    int m_failureCode = 0;
    QString m_failureText;
};
