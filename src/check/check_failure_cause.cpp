/*
 * Turns a transfer report into a short German cause for the check's output. CheckFailureCause
 * tries four cases in order. First, the transfer's own text for a refused address or a non-HTTP
 * answer. Second, a category for any nonzero failure code, plus its detail. Third, a status
 * outside 200–299 with its meaning. Otherwise, "Keine Statistikseite" with any detail.
 */
#include "check/check_failure_cause.h"

#include "net/http_status_text.h"
#include "net/transfer_client.h"

#include <curl/curl.h>

namespace {

// Curl's codes and TransferClient's own codes share one switch, where a repeated value would not
// compile; any unlisted code gets the generic wording.
QString Category(int code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Verbindung abgelehnt");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Host nicht gefunden");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Proxy nicht erreichbar");
    case CURLE_OPERATION_TIMEDOUT:
    case TransferClient::TimedOut:
    case TransferClient::DeadlineExceeded:
        return QStringLiteral("Zeitüberschreitung");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case TransferClient::CertificateRejected:
        return QStringLiteral("Zertifikat oder TLS-Verbindung abgelehnt");
    case TransferClient::InvalidAddress:
        return QStringLiteral("Ungültige Adresse");
    case TransferClient::BadRedirect:
    case TransferClient::TooManyRedirects:
        return QStringLiteral("Weiterleitung abgelehnt");
    case TransferClient::HeaderTooLarge:
    case TransferClient::BodyTooLarge:
        return QStringLiteral("Antwort zu groß");
    default:
        return QStringLiteral("Übertragung fehlgeschlagen");
    }
}

QString WithDetail(const QString& words, const QString& detail)
{
    // For example, "Zeitüberschreitung" with detail "x" gives "Zeitüberschreitung: x", and an
    // empty detail leaves the words alone.
    return detail.isEmpty() ? words : words + QStringLiteral(": ") + detail;
}

} // namespace

QString CheckFailureCause(const TransferReport& report)
{
    // The transfer's own words for an address it refused or an answer that is not HTTP
    // already say it all.
    if ((report.failureCode == TransferClient::InvalidAddress
            || report.failureCode == TransferClient::InvalidResponse)
        && !report.failureCause.isEmpty())
        return report.failureCause;
    if (report.failureCode != 0)
        return WithDetail(Category(report.failureCode), report.failureCause);
    // A status of 0 means no HTTP answer came. For example, 404 gives "HTTP-Status 404", followed
    // by HttpStatusMeaning's text in parentheses when it has one.
    if (report.httpStatus != 0 && (report.httpStatus < 200 || report.httpStatus > 299)) {
        const QString meaning = HttpStatusMeaning(report.httpStatus);
        return QStringLiteral("HTTP-Status %1").arg(report.httpStatus)
            + (meaning.isEmpty() ? QString() : QStringLiteral(" (") + meaning + QLatin1Char(')'));
    }
    // Reached only with no failure code and a status of 0 or 200–299.
    return WithDetail(QStringLiteral("Keine Statistikseite"), report.failureCause);
}
