/*
 * Turns a transfer report into a short German cause for the status line. A failure text is split
 * into a numeric code and a detail. Codes from TransferClient::InvalidAddress upward carry their
 * own wording and are shown as they are. Network-library codes get a German category, with the
 * library's detail in parentheses. Without a failure text, a status outside 2xx is named with a
 * German meaning; otherwise the response was complete but was not the statistics page.
 */
#include "net/check_failure_cause.h"

#include "net/transfer_client.h"

#include <QNetworkReply>
#include <QRegularExpression>

namespace {

// Several time-out codes share one wording, including TransferClient::TimedOut and a cancelled
// reply. Any code not listed falls to the generic wording.
QString Category(int code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Verbindung abgelehnt");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Verbindung vom Server geschlossen");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Host nicht gefunden");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case TransferClient::TimedOut:
        return QStringLiteral("Zeitüberschreitung");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Zertifikat oder TLS-Verbindung abgelehnt");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("Proxy nicht erreichbar");
    default:
        return QStringLiteral("Übertragung fehlgeschlagen");
    }
}

// Only 401, 403, 404 and statuses from 500 up get a meaning. Any other status adds nothing, so 302
// gives a plain "HTTP-Status 302".
QString StatusMeaning(int status)
{
    switch (status) {
    case 401:
        return QStringLiteral(" (Anmeldung abgelehnt: Login oder Passwort falsch)");
    case 403:
        return QStringLiteral(" (Zugriff verweigert)");
    case 404:
        return QStringLiteral(" (Statistikseite nicht gefunden)");
    default:
        return status >= 500 ? QStringLiteral(" (Fehler des Servers)") : QString();
    }
}

} // namespace

QString CheckFailureCause(const TransferReport& report)
{
    if (!report.failureText.isEmpty()) {
        // DotMatchesEverything lets the detail span several lines, and the optional minus admits
        // negative codes.
        static const QRegularExpression codeAndText(
            QStringLiteral(R"(^(-?\d+): (.*)$)"), QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = codeAndText.match(report.failureText);
        // A text that does not have the form "code: text" is shown whole, behind the generic
        // wording.
        if (!match.hasMatch())
            return QStringLiteral("Übertragung fehlgeschlagen: ") + report.failureText;
        const int code = match.captured(1).toInt();
        const QString text = match.captured(2).trimmed();
        // Our own failure texts are German and say it all; the network library's are English
        // details behind our words.
        if (code >= TransferClient::InvalidAddress && !text.isEmpty())
            return text;
        const QString category = Category(code);
        // A code with no detail shows its category alone; otherwise the detail follows in
        // parentheses.
        return text.isEmpty() ? category
                              : category + QStringLiteral(" (") + text + QLatin1Char(')');
    }
    // Status 0 means no response status is known. A 2xx status here means a successful page
    // without figures, which falls to the last case.
    if (report.httpStatus != 0 && (report.httpStatus < 200 || report.httpStatus > 299))
        return QStringLiteral("HTTP-Status %1").arg(report.httpStatus)
            + StatusMeaning(report.httpStatus);
    return QStringLiteral("Keine Statistikseite: die Antwort enthält keine auswertbare "
                          "Traffic-Auswertung");
}
