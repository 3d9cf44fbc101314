#pragma once

#include "net/page_transfer.h"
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

// The transfer of the statistics page on libcurl. Every transfer ends: after a time without
// data, after an overall deadline, or when the head or the body grows beyond its cap.
// Redirects are followed here, so that the login goes only where it belongs.
class TransferClient : public QObject, public PageTransfer
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60 * 1000;
    static constexpr int kDefaultDeadlineMs = 120 * 1000;
    static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 5;

    explicit TransferClient(QObject* parent = nullptr);
    ~TransferClient() override;

    // What each call does is said in PageTransfer.
    void SetStateHandler(std::function<void(int state)> handler) override;
    bool StillExecuting() const override { return m_running; }
    // The body is decoded once when the response is complete; the pieces only walk through it.
    void Execute(const QUrl& url) override;
    TransferChunk ReadChunk(qsizetype size) override;
    void Cancel() override;

    int ResponseCode() const override { return m_failureCode; }
    QString ResponseInfo() const override { return m_failureText; }
    int HttpStatus() const override { return m_status; }
    QByteArray HttpReason() const override { return m_reason; }

    void SetRequestTimeout(int milliseconds) override { m_timeoutMs = milliseconds; }
    int RequestTimeout() const override { return m_timeoutMs; }
    void SetDeadline(int milliseconds) override { m_deadlineMs = milliseconds; }
    void SetCertificateAuthorities(const QString& pemFile) override { m_caFile = pemFile; }
    void UseHttpProxy(const QString& host, quint16 port) override;
    void UseSystemProxy() override;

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
    PageBody m_body;
    qsizetype m_readPos = 0;

    int m_failureCode = 0;
    QString m_failureText;
};
