#include "net/transfer_client.h"

#include "core/evaluation/page_decoding.h"
#include "core/program/product.h"
#include "net/basic_credentials.h"
#include "net/credential_rule.h"
#include "net/curl_event_driver.h"
#include "net/password_mask.h"
#include "net/proxy_address.h"
#include "net/system_proxy.h"

#include <QTimer>

#include <algorithm>

namespace {

bool IsWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString HostText(const QUrl& url)
{
    return url.host() + QLatin1Char(':')
        + QString::number(url.port(url.scheme() == "https" ? 443 : 80));
}

// No proxy stands between a program and its own machine, as Qt's lookups on Windows and macOS
// hold too; so a check of a loopback host asks the system for none. QUrl gives an address in
// its normal form ("127.0.0.1", "::1").
bool IsLoopbackHost(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.constFirst() != QLatin1String("127"))
        return false;
    for (const QString& part : parts) {
        bool number = false;
        if (part.toUInt(&number) > 255 || !number)
            return false;
    }
    return true;
}

} // namespace

TransferClient::TransferClient(QObject* parent)
    : QObject(parent)
    , m_driver(new CurlEventDriver(this))
    , m_inactivity(new QTimer(this))
{
    m_inactivity->setSingleShot(true);
    connect(m_inactivity, &QTimer::timeout, this, &TransferClient::OnInactivity);
    connect(m_driver, &CurlEventDriver::Finished, this, &TransferClient::OnFinished);
}

TransferClient::~TransferClient()
{
    ReleaseEasy();
}

void TransferClient::UseHttpProxy(const QString& host, quint16 port)
{
    m_useHttpProxy = true;
    m_proxyHost = host;
    m_proxyPort = port;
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
    m_redirects = 0;
    m_retriedCp1252 = false;
    m_useCp1252 = false;
    m_status = 0;
    m_reason.clear();
    m_started.start();

    if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) {
        Fail(InvalidAddress,
            QStringLiteral("Ungültige Adresse: Der Domain-Name ergibt keinen gültigen Host."));
        return;
    }
    m_user = url.userName(QUrl::FullyDecoded);
    m_password = url.password(QUrl::FullyDecoded);
    StartHop(url.adjusted(QUrl::RemoveUserInfo), !(m_user.isEmpty() && m_password.isEmpty()));
}

void TransferClient::StartHop(const QUrl& url, bool withCredentials)
{
    ReleaseEasy();
    m_current = url;
    m_currentHasCredentials = withCredentials;
    m_headerBytes = 0;
    m_capHit = Cap::None;
    m_status = 0;
    m_reason.clear();
    m_challenge.clear();
    m_bytes.clear();
    m_tls.Clear();
    m_errorBuffer[0] = '\0';

    const qint64 left = m_deadlineMs - m_started.elapsed();
    if (left <= 0) {
        FailFromCurl(CURLE_OPERATION_TIMEDOUT);
        return;
    }

    m_easy = curl_easy_init();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // One connection per request: nothing lingers in a cache once the transfer is over.
    curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, long(left));
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
    // A large page arrives in reads of up to 256 KiB instead of 16 KiB: fewer system calls
    // and fewer trips through the event loop.
    curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, kProductName.toLatin1().constData());
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &TransferClient::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &TransferClient::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_FUNCTION, &TlsPeerRecord::Install);
    curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_DATA, &m_tls);
    if (!m_caFile.isEmpty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, m_caFile.toLocal8Bit().constData());
    ApplyProxy(url);

    if (withCredentials) {
        const QByteArray value = m_useCp1252
            ? BasicCredentialsCp1252(m_user, m_password).value_or(QByteArray())
            : BasicCredentialsUtf8(m_user, m_password);
        m_requestHeaders
            = curl_slist_append(m_requestHeaders, ("Authorization: " + value).constData());
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_requestHeaders);
        // The login is for the server, never for a proxy.
        curl_easy_setopt(m_easy, CURLOPT_HEADEROPT, long(CURLHEADER_SEPARATE));
    }

    m_inactivity->start(m_timeoutMs);
    m_driver->Add(m_easy);
}

void TransferClient::ApplyProxy(const QUrl& url)
{
    QByteArray proxy; // empty: no proxy, whatever the environment says
    if (m_useHttpProxy) {
        proxy = ProxyAddress(QStringLiteral("http"), m_proxyHost, m_proxyPort);
    } else if (!IsLoopbackHost(url)) {
        proxy = SystemProxyFor(url);
    }
    curl_easy_setopt(m_easy, CURLOPT_PROXY, proxy.constData());
}

size_t TransferClient::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<TransferClient*>(self);
    const size_t length = size * count;
    client->m_inactivity->start(client->m_timeoutMs);
    // Every head of this request counts, informational ones too: an endless stream of
    // "100 Continue" ends here.
    client->m_headerBytes += qint64(length);
    if (client->m_headerBytes > kMaxHeaderBytes) {
        client->m_capHit = Cap::Header;
        return 0;
    }
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        client->m_status = parts.size() > 1 ? parts[1].toInt() : 0;
        const qsizetype reasonStart = line.indexOf(' ', line.indexOf(' ') + 1);
        client->m_reason = reasonStart < 0 ? QByteArray() : line.mid(reasonStart + 1);
        client->m_challenge.clear();
    } else if (line.toLower().startsWith("www-authenticate:")) {
        client->m_challenge += line.mid(17) + '\n';
    }
    return length;
}

size_t TransferClient::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<TransferClient*>(self);
    const size_t length = size * count;
    client->m_inactivity->start(client->m_timeoutMs);
    if (client->m_bytes.size() + qint64(length) > kMaxBodyBytes) {
        client->m_capHit = Cap::Body;
        return 0;
    }
    if (client->m_bytes.isEmpty()) {
        // One buffer for the whole body when the server says how long it is; the cap bounds
        // what a lying header can make us reserve.
        curl_off_t announced = -1;
        curl_easy_getinfo(client->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0)
            client->m_bytes.reserve(qsizetype(std::min<curl_off_t>(announced, kMaxBodyBytes)));
    }
    client->m_bytes.append(data, qsizetype(length));
    return length;
}

void TransferClient::OnFinished(CURL* easy, CURLcode result)
{
    if (easy != m_easy)
        return;
    m_inactivity->stop();
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &location);
    const QByteArray target = location ? QByteArray(location) : QByteArray();
    const char* type = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &type);
    const QByteArray contentType = type ? QByteArray(type) : QByteArray();

    // curl gives up on a single header line of 100 KiB with "out of memory": an endless line.
    if (m_capHit == Cap::Header || (result == CURLE_OUT_OF_MEMORY && m_bytes.isEmpty())) {
        Fail(HeaderTooLarge,
            QStringLiteral("Der Kopf der Antwort ist größer als %1 KiB.")
                .arg(kMaxHeaderBytes / 1024));
        return;
    }
    if (m_capHit == Cap::Body || result == CURLE_FILESIZE_EXCEEDED) {
        Fail(BodyTooLarge,
            QStringLiteral("Die Antwort des Servers ist größer als %1 MiB.")
                .arg(kMaxBodyBytes / (1024 * 1024)));
        return;
    }
    if (result != CURLE_OK) {
        FailFromCurl(result);
        return;
    }
    ReleaseEasy();

    if (IsRedirect(status) && !target.isEmpty()) {
        FollowRedirect(QUrl::fromEncoded(target, QUrl::TolerantMode));
        return;
    }
    if (status == 401 && m_currentHasCredentials && !m_retriedCp1252 && !m_useCp1252
        && WantsCp1252Retry(m_user, m_password, m_challenge)
        && BasicCredentialsCp1252(m_user, m_password)) {
        // Older hosts read the login in Windows-1252; once per check.
        m_retriedCp1252 = true;
        m_useCp1252 = true;
        StartHop(m_current, true);
        return;
    }

    // Any other answer with a status is a complete response, an error page too: whether it
    // is the statistics page is for the evaluation to say.
    m_status = int(status);
    // Decoded only where the evaluation cannot read the bytes as they are.
    m_body = ReceivedPageBody(std::move(m_bytes), contentType);
    m_bytes = QByteArray();
    m_readPos = 0;
    m_hasBody = true;
    EmitLater(kStateResponseComplete);
}

void TransferClient::FollowRedirect(const QUrl& target)
{
    if (++m_redirects > kMaxRedirects) {
        Fail(TooManyRedirects,
            QStringLiteral("Der Server hat mehr als %1-mal weitergeleitet (eine Schleife?).")
                .arg(kMaxRedirects));
        return;
    }
    if (!target.isValid() || !IsWebScheme(target) || target.host().isEmpty()) {
        Fail(BadRedirect,
            QStringLiteral("Weiterleitung auf eine nicht erlaubte Adresse abgelehnt: %1")
                .arg(MaskedServerText(target.toDisplayString(QUrl::RemoveUserInfo), m_password)));
        return;
    }
    const QUrl next = target.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    // Once withheld, the login stays withheld for the rest of the chain.
    StartHop(next, m_currentHasCredentials && CredentialsMayFollow(m_current, next));
}

void TransferClient::FailFromCurl(CURLcode result)
{
    // After a redirect the host came from the server's Location, and curl's words name it.
    const auto fromServer = [this](const QString& text) {
        return m_redirects > 0 ? MaskedServerText(text, m_password) : text;
    };
    const QString where = fromServer(HostText(m_current));
    const QString detail = fromServer(QString::fromUtf8(m_errorBuffer).trimmed());
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        Fail(result,
            QStringLiteral("Der Name „%1“ lässt sich nicht auflösen.")
                .arg(fromServer(m_current.host())));
        return;
    case CURLE_COULDNT_RESOLVE_PROXY:
        Fail(result, QStringLiteral("Der Name des Proxys lässt sich nicht auflösen."));
        return;
    case CURLE_COULDNT_CONNECT:
        Fail(result, QStringLiteral("Die Verbindung zu %1 wurde abgelehnt.").arg(where));
        return;
    case CURLE_OPERATION_TIMEDOUT:
        Fail(DeadlineExceeded,
            QStringLiteral("Frist überschritten: Die Übertragung war nicht innerhalb von %1 s "
                           "beendet.")
                .arg(m_deadlineMs / 1000.0));
        return;
    case CURLE_PEER_FAILED_VERIFICATION: {
        const QString subject = MaskedServerText(
            m_tls.verifyError != 0 ? m_tls.failedSubject : m_tls.serverSubject, m_password);
        // Windows' TLS shows nothing of the certificate; then the sentence names none.
        Fail(CertificateRejected,
            subject.isEmpty()
                ? QStringLiteral("Das Zertifikat von %1 wurde abgelehnt: es ist %2.")
                      .arg(where, m_tls.ReasonText())
                : QStringLiteral("Das Zertifikat von %1 wurde abgelehnt: „%2“ ist %3.")
                      .arg(where, subject, m_tls.ReasonText()));
        return;
    }
    case CURLE_SSL_CONNECT_ERROR:
        Fail(result,
            QStringLiteral("Die verschlüsselte Verbindung zu %1 ist gescheitert (%2).")
                .arg(where, detail));
        return;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        // Only web addresses reach curl, so on one curl says this of the answer: an HTTP/0.9
        // reply or a status line it cannot read.
        if (IsWebScheme(m_current)) {
            Fail(InvalidResponse,
                QStringLiteral("Keine gültige HTTP-Antwort von %1: die Statuszeile fehlt oder "
                               "ist nicht lesbar.")
                    .arg(where));
            return;
        }
        Fail(result, QStringLiteral("Nur http:// und https:// sind erlaubt."));
        return;
    case CURLE_GOT_NOTHING:
        Fail(result, QStringLiteral("Der Server %1 hat ohne Antwort getrennt.").arg(where));
        return;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        Fail(result,
            QStringLiteral("Die Verbindung zu %1 brach vor dem Ende der Antwort ab.").arg(where));
        return;
    default:
        Fail(result,
            QStringLiteral("Übertragungsfehler (%1): %2")
                .arg(QString::fromUtf8(curl_easy_strerror(result)),
                    detail.isEmpty() ? where : detail));
        return;
    }
}

void TransferClient::OnInactivity()
{
    if (m_easy)
        Fail(TimedOut,
            QStringLiteral("Zeitüberschreitung: Der Server hat %1 s lang nichts gesendet.")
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
    chunk.size = std::min(size, m_body.Size() - m_readPos);
    m_readPos += chunk.size;
    if (chunk.size == 0) {
        // The whole body has been read: the transfer is over, and the reader takes the body.
        m_hasBody = false;
        chunk.body = std::move(m_body);
        m_body = PageBody();
        m_running = false;
    }
    return chunk;
}

void TransferClient::SetStateHandler(std::function<void(int state)> handler)
{
    connect(this, &TransferClient::StateChanged, this, std::move(handler));
}

void TransferClient::Cancel()
{
    ++m_generation;
    ReleaseEasy();
    m_inactivity->stop();
    m_running = false;
    m_hasBody = false;
    m_body = PageBody();
    m_bytes.clear();
}

void TransferClient::Fail(int code, const QString& text)
{
    ReleaseEasy();
    m_inactivity->stop();
    m_bytes.clear();
    m_failureCode = code;
    m_failureText = text;
    m_running = false;
    EmitLater(kStateFailed);
}

void TransferClient::ReleaseEasy()
{
    if (m_easy) {
        // Taking it out of the driver closes its connection, whatever state it was in.
        m_driver->Remove(m_easy);
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
    }
    curl_slist_free_all(m_requestHeaders);
    m_requestHeaders = nullptr;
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
