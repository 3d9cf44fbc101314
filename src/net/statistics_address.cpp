#include "net/statistics_address.h"

namespace {

// Splits "host", "host:port", "[v6]" or "[v6]:port"; false when the port part is not a port.
bool SplitHostAndPort(const QString& domain, QString* host, int* port)
{
    QString portText;
    bool hasPort = false;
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
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    }
    bool ok = false;
    const int value = portText.toInt(&ok);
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

} // namespace

QUrl StatisticsAddress(const QString& domainField, const QString& login, const QString& password)
{
    // "https://" chooses HTTPS, "http://" says what a bare host means anyway.
    QString scheme = QStringLiteral("http");
    QString domain = domainField;
    for (const QString& prefix : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        if (domain.startsWith(prefix, Qt::CaseInsensitive)) {
            scheme = prefix.chopped(3);
            domain = domain.mid(prefix.size());
            break;
        }
    }

    QString host;
    int port = -1;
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
    url.setPort(port);
    url.setPath(QStringLiteral("/logs/traffic.html"));
    url.setUserName(login, QUrl::DecodedMode);
    url.setPassword(password, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}
