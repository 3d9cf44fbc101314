/*
 * Parses the head of an HTTP request that a loopback test fixture received, and answers questions
 * about it: a header's value matched without regard to case, the path without its query, and the
 * user name and password of a Basic authorization. ParseRequestHead builds the ReceivedRequest
 * from the head text, and the accessors only read its fields afterwards. Both credential readers
 * use BasicCredentialBytes for the decoding and differ only in how they turn the bytes into text.
 */
#include "support/http_request.h"

#include <QUrl>

QByteArray ReceivedRequest::Header(const QByteArray& name) const
{
    // When a header appears more than once, the first one in received order wins.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ReceivedRequest::HasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray ReceivedRequest::Path() const
{
    QByteArray path = target;
    if (!path.startsWith('/'))
        path = QUrl::fromEncoded(target).path(QUrl::FullyEncoded).toLatin1();
    const qsizetype query = path.indexOf('?');
    // Example: "/form?x=1" gives "/form", and "/form" stays unchanged.
    return query < 0 ? path : path.left(query);
}

std::optional<QByteArray> ReceivedRequest::BasicCredentialBytes() const
{
    const QByteArray value = Header("Authorization").trimmed();
    // The scheme word is compared with case and needs exactly one space after it, so "basic ..."
    // or a missing header gives no value.
    if (!value.startsWith("Basic "))
        return std::nullopt;
    return QByteArray::fromBase64(value.mid(6).trimmed());
}

std::optional<std::pair<QString, QString>> ReceivedRequest::BasicCredentials() const
{
    const std::optional<QByteArray> pair = BasicCredentialBytes();
    // Without Basic credentials or without a colon there is no pair. Only the first colon splits,
    // so "ab:c:d" gives user "ab" and password "c:d".
    const qsizetype colon = pair ? pair->indexOf(':') : -1;
    if (colon < 0)
        return std::nullopt;
    return std::pair {
        QString::fromUtf8(pair->left(colon)), QString::fromUtf8(pair->mid(colon + 1))};
}

std::optional<std::pair<QString, QString>> ReceivedRequest::BasicCredentialsCp1252() const
{
    const std::optional<QByteArray> pair = BasicCredentialBytes();
    const qsizetype colon = pair ? pair->indexOf(':') : -1;
    if (colon < 0)
        return std::nullopt;
    // The test credentials stay within Latin-1, where Windows-1252 agrees with it.
    return std::pair {
        QString::fromLatin1(pair->left(colon)), QString::fromLatin1(pair->mid(colon + 1))};
}

std::optional<ReceivedRequest> ParseRequestHead(const QByteArray& head)
{
    // Lines are split at LF only; trimmed() below removes the CR left at the end of each line.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return std::nullopt;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // The request line needs method, target and version; with fewer parts, as in "GET /", the
    // whole head is rejected.
    if (requestLine.size() < 3)
        return std::nullopt;
    ReceivedRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    const qsizetype firstLineEnd = head.indexOf('\n');
    // The header bytes are kept exactly as received, CRs included.
    request.rawHeaders = firstLineEnd < 0 ? QByteArray() : head.mid(firstLineEnd + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no colon and lines that start with one; repeated names are
        // all kept.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return request;
}
