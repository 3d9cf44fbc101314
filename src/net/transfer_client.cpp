#include "net/transfer_client.h"

#include "core/page_decoding.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>

namespace {

class SystemProxyFactory final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

int DefaultPort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool IsWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Errors below the HTTP layer: the response, if any, is not complete.
bool IsTransportError(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString TooLargeText()
{
    return QStringLiteral("Die Antwort des Servers ist größer als %1 MiB.")
        .arg(TransferClient::kMaxBodyBytes / (1024 * 1024));
}

} // namespace

TransferClient::TransferClient(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &TransferClient::OnTimeout);
    UseSystemProxy();
}

TransferClient::~TransferClient()
{
    DropReply();
}

void TransferClient::UseHttpProxy(const QString& host, quint16 port)
{
    m_useHttpProxy = true;
    m_httpProxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, port);
}

void TransferClient::UseSystemProxy()
{
    m_useHttpProxy = false;
}

void TransferClient::Execute(const QUrl& url)
{
    Cancel();
    ++m_generation;
    m_running = true;
    m_failureCode = 0;
    m_failureText.clear();
    m_httpStatus = 0;
    m_redirects = 0;

    if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) {
        Fail(InvalidAddress,
            QStringLiteral("Ungültige Adresse: Der Domain-Name ergibt keinen gültigen Host."));
        return;
    }
    m_user = url.userName(QUrl::FullyDecoded);
    m_password = url.password(QUrl::FullyDecoded);
    m_origin = url.adjusted(QUrl::RemoveUserInfo);

    if (m_useHttpProxy)
        m_manager->setProxy(m_httpProxy);
    else
        m_manager->setProxyFactory(new SystemProxyFactory);

    SendRequest(m_origin, true);
}

void TransferClient::SendRequest(const QUrl& url, bool withCredentials)
{
    QNetworkRequest request(url);
    // Redirects are followed here, so that the credentials never travel to another host.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (withCredentials && !(m_user.isEmpty() && m_password.isEmpty())) {
        const QByteArray pair = (m_user + QLatin1Char(':') + m_password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    m_bytes.clear();
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &TransferClient::OnMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &TransferClient::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TransferClient::OnFinished);
    m_timeout->start(m_timeoutMs);
}

void TransferClient::OnMetaData()
{
    m_timeout->start(m_timeoutMs);
    bool known = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > kMaxBodyBytes)
        Fail(BodyTooLarge, TooLargeText());
}

void TransferClient::OnReadyRead()
{
    m_timeout->start(m_timeoutMs);
    // Drained as it arrives, so that the reply's own buffer stays small and the cap holds.
    m_bytes += m_reply->read(kMaxBodyBytes + 1 - m_bytes.size());
    if (m_bytes.size() > kMaxBodyBytes)
        Fail(BodyTooLarge, TooLargeText());
}

void TransferClient::OnFinished()
{
    if (m_reply->bytesAvailable() > 0)
        OnReadyRead();
    if (!m_reply)
        return; // failed while draining
    m_timeout->stop();

    const QNetworkReply::NetworkError error = m_reply->error();
    const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (IsTransportError(error) || !statusAttribute.isValid()) {
        Fail(error == QNetworkReply::NoError ? int(QNetworkReply::UnknownNetworkError) : int(error),
            m_reply->errorString());
        return;
    }

    const int status = statusAttribute.toInt();
    if (IsRedirect(status) && m_reply->hasRawHeader("Location")) {
        const QUrl target = m_reply->url().resolved(
            QUrl::fromEncoded(m_reply->rawHeader("Location"), QUrl::TolerantMode));
        FollowRedirect(target);
        return;
    }

    // Any other answer with a status is a complete response, an error page too: whether it
    // is the statistics page is for the evaluation to say.
    const QByteArray contentType = m_reply->rawHeader("Content-Type");
    m_httpStatus = status;
    DropReply();
    m_body = DecodePageBytes(m_bytes, contentType);
    m_bytes.clear();
    m_readPos = 0;
    m_hasBody = true;
    EmitLater(kStateResponseComplete);
}

bool TransferClient::FollowRedirect(const QUrl& target)
{
    DropReply();
    if (++m_redirects > kMaxRedirects || !target.isValid() || !IsWebScheme(target)
        || target.host().isEmpty()) {
        Fail(BadRedirect,
            QStringLiteral("Der Server hat auf eine ungültige Adresse weitergeleitet: %1")
                .arg(target.toDisplayString(QUrl::RemoveUserInfo)));
        return false;
    }
    const QUrl next = target.adjusted(QUrl::RemoveUserInfo);
    SendRequest(next, IsOrigin(next));
    return true;
}

bool TransferClient::IsOrigin(const QUrl& url) const
{
    return url.scheme() == m_origin.scheme()
        && url.host().compare(m_origin.host(), Qt::CaseInsensitive) == 0
        && DefaultPort(url) == DefaultPort(m_origin);
}

void TransferClient::OnTimeout()
{
    if (m_reply)
        Fail(TimedOut,
            QStringLiteral(
                "Zeitüberschreitung: Der Server hat nicht innerhalb von %1 s geantwortet.")
                .arg(m_timeoutMs / 1000.0));
}

TransferChunk TransferClient::ReadChunk(qsizetype size)
{
    TransferChunk chunk;
    if (!m_hasBody) {
        chunk.failed = true;
        chunk.errorCode = NothingToRead;
        chunk.errorText = QStringLiteral("Es liegt keine vollständige Antwort zum Lesen vor.");
        return chunk;
    }
    chunk.text = m_body.mid(m_readPos, size);
    m_readPos += chunk.text.size();
    if (chunk.text.isEmpty()) {
        // The whole body has been read: the transfer is over.
        m_hasBody = false;
        m_body.clear();
        m_running = false;
    }
    return chunk;
}

void TransferClient::Cancel()
{
    ++m_generation;
    DropReply();
    m_timeout->stop();
    m_running = false;
    m_hasBody = false;
    m_body.clear();
    m_bytes.clear();
}

void TransferClient::Fail(int code, const QString& text)
{
    DropReply();
    m_timeout->stop();
    m_bytes.clear();
    m_failureCode = code;
    m_failureText = text;
    m_running = false;
    EmitLater(kStateFailed);
}

void TransferClient::DropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

void TransferClient::EmitLater(int state)
{
    // Queued, so that the handler runs on a clean stack (it opens message boxes) and a
    // cancel in between swallows the report.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, state] {
            if (generation == m_generation)
                Q_EMIT StateChanged(state);
        },
        Qt::QueuedConnection);
}
