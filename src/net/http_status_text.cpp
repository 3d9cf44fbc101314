#include "net/http_status_text.h"

namespace {

QString KnownReason(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Ungültige Anfrage");
    case 401:
        return QStringLiteral("Anmeldung abgelehnt");
    case 403:
        return QStringLiteral("Zugriff verweigert");
    case 404:
        return QStringLiteral("Seite nicht gefunden");
    case 407:
        return QStringLiteral("Der Proxy verlangt eine Anmeldung");
    case 408:
        return QStringLiteral("Zeitüberschreitung der Anfrage");
    case 410:
        return QStringLiteral("Seite entfernt");
    case 429:
        return QStringLiteral("Zu viele Anfragen");
    case 500:
        return QStringLiteral("Interner Serverfehler");
    case 502:
        return QStringLiteral("Fehlerhafte Antwort eines vorgeschalteten Servers");
    case 503:
        return QStringLiteral("Dienst nicht verfügbar");
    case 504:
        return QStringLiteral("Zeitüberschreitung eines vorgeschalteten Servers");
    default:
        return QString();
    }
}

} // namespace

QString HttpStatusText(int status, const QByteArray& reason)
{
    QString text = KnownReason(status);
    if (text.isEmpty()) {
        for (const char c : reason.left(80)) {
            if (c >= 0x20 && c < 0x7F)
                text += QLatin1Char(c);
        }
    }
    const QString number = QString::number(status);
    return text.isEmpty() ? number : number + QStringLiteral(" – ") + text;
}
