/*
 * Builds the statistics page's QUrl from the domain field and the credentials. SchemeOf detects a
 * typed scheme, and DomainFieldProblem refuses non-HTTP schemes, user info and fragments.
 * SplitField separates the host part from path and query. SplitHostAndPort and IsHostCharacter
 * then vet the host before QUrl assembles the address with a default path.
 */
#include "net/statistics_address.h"

namespace {

// Splits "host", "host:port", "[v6]" or "[v6]:port"; false when the port part is not a port.
bool SplitHostAndPort(const QString& domain, QString* host, int* port)
{
    QString portText;
    bool hasPort = false;
    // "[::1]:8080" gives host "::1" and port 8080. "[::1]x" fails, and "a:b:c" gives port text
    // "b:c", which fails below.
    if (domain.startsWith(QLatin1Char('['))) {
        const qsizetype close = domain.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        *host = domain.mid(1, close - 1);
        const QString rest = domain.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
            hasPort = true;
        }
    } else {
        const qsizetype colon = domain.indexOf(QLatin1Char(':'));
        *host = colon < 0 ? domain : domain.left(colon);
        if (colon >= 0) {
            portText = domain.mid(colon + 1);
            hasPort = true;
        }
    }
    *port = -1;
    if (!hasPort)
        return true;
    for (const QChar c : portText) {
        // isDigit alone would also accept non-ASCII digits, so those are refused here; an empty
        // port text such as "host:" passes this loop but fails toInt.
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    }
    bool ok = false;
    const int value = portText.toInt(&ok);
    // Port 0 and anything above 65535 are refused.
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = value;
    return true;
}

bool IsHostCharacter(QChar c)
{
    // Letters of any script (international domain names), digits, "-", "." and the colons of
    // an IPv6 literal. Everything that could start user info, a path, query or fragment is out.
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// "name://" at the start, as an address writes its scheme; empty when there is none.
QString SchemeOf(const QString& text)
{
    const qsizetype separator = text.indexOf(QStringLiteral("://"));
    if (separator <= 0)
        return QString();
    for (qsizetype i = 0; i < separator; ++i) {
        const QChar c = text[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter
            && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return QString();
    }
    return text.left(separator).toLower();
}

// The field split into scheme, host part and the rest (path and query, empty when the field
// names a host only).
struct FieldParts
{
    QString scheme = QStringLiteral("http");
    QString authority;
    QString rest;
};

FieldParts SplitField(const QString& field)
{
    FieldParts parts;
    QString text = field;
    const QString scheme = SchemeOf(field);
    if (scheme == u"http" || scheme == u"https") {
        parts.scheme = scheme;
        text = field.mid(scheme.size() + 3);
        qsizetype end = text.size();
        for (const QChar stop : {u'/', u'?', u'#'}) {
            const qsizetype at = text.indexOf(stop);
            if (at >= 0 && at < end)
                end = at;
        }
        parts.authority = text.left(end);
        parts.rest = text.mid(end);
    } else {
        // Without a scheme the whole field is the authority. So "example.org/stats" keeps "/stats"
        // in the host, and IsHostCharacter later refuses the "/".
        parts.authority = text;
    }
    return parts;
}

} // namespace

QString DomainFieldProblem(const QString& domainField)
{
    const QString scheme = SchemeOf(domainField);
    if (scheme.isEmpty())
        return QString();
    if (scheme != u"http" && scheme != u"https")
        return QStringLiteral("Die Adresse beginnt mit „%1://“. Quorvane ruft nur Adressen mit "
                              "http:// oder https:// ab.")
            .arg(domainField.left(scheme.size()));
    const FieldParts parts = SplitField(domainField);
    if (parts.authority.contains(u'@'))
        return QStringLiteral("Die Adresse enthält einen Benutzernamen (vor dem „@“). Login und "
                              "Passwort gehören in ihre eigenen Felder; bitte tragen Sie die "
                              "Adresse ohne sie ein.");
    // A "#" can only be in rest, because the authority ends at the first "#".
    if (parts.rest.contains(u'#'))
        return QStringLiteral("Die Adresse enthält einen Anker (ab dem „#“). Bitte tragen Sie "
                              "die Adresse ohne ihn ein.");
    return QString();
}

QUrl StatisticsAddress(const QString& domainField, const QString& login, const QString& password)
{
    if (!DomainFieldProblem(domainField).isEmpty())
        return QUrl();
    // "https://" chooses HTTPS, "http://" says what a bare host means anyway.
    const FieldParts parts = SplitField(domainField);
    const QString& scheme = parts.scheme;
    const QString& domain = parts.authority;

    QString host;
    int port = -1;
    // A bare "::1" splits at its first colon into an empty host and is refused here.
    if (!SplitHostAndPort(domain, &host, &port) || host.isEmpty())
        return QUrl();
    for (const QChar c : host) {
        if (!IsHostCharacter(c))
            return QUrl();
    }

    QUrl url;
    url.setScheme(scheme);
    url.setHost(host, QUrl::StrictMode);
    if (url.host().isEmpty() || !url.isValid())
        return QUrl();
    // -1, when no port was given, leaves the port out.
    url.setPort(port);
    if (parts.rest.isEmpty()) {
        url.setPath(QStringLiteral("/logs/traffic.html"));
    } else {
        const qsizetype question = parts.rest.indexOf(u'?');
        const QString path = question < 0 ? parts.rest : parts.rest.left(question);
        // Rest "?x" has an empty path and gets "/"; rest "/stats/" stays as the path.
        url.setPath(path.isEmpty() ? QStringLiteral("/") : path, QUrl::TolerantMode);
        if (question >= 0)
            url.setQuery(parts.rest.mid(question + 1), QUrl::TolerantMode);
    }
    // DecodedMode takes login and password literally, so a ":" or "@" in them is encoded by QUrl
    // and not read as address syntax.
    url.setUserName(login, QUrl::DecodedMode);
    url.setPassword(password, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}
