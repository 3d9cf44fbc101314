/*
 * Turns a TransferReport into a fixed German summary and an advice kind. FailureCause tries four
 * things in order: the transfer's own text for a refused address or a non-HTTP answer, then the
 * category of a failure code, then a failed HTTP status with its meaning from HttpStatusMeaning,
 * and last the no-statistics-page words. FailureKindOf follows the same order: failure code before
 * status.
 */
#include "net/failure_cause.h"

#include "net/http_status_text.h"
#include "net/page_transfer.h"

#include <curl/curl.h>

namespace {

// Maps curl's codes and PageTransfer's own codes (from 1001 on) to one category each. Any code not
// listed, such as NothingToRead or InvalidResponse, gets the general transfer words.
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
    case PageTransfer::TimedOut:
    case PageTransfer::DeadlineExceeded:
        return QStringLiteral("Zeitüberschreitung");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case PageTransfer::CertificateRejected:
        return QStringLiteral("Zertifikat oder TLS-Verbindung abgelehnt");
    case PageTransfer::InvalidAddress:
        return QStringLiteral("Ungültige Adresse");
    case PageTransfer::BadRedirect:
    case PageTransfer::TooManyRedirects:
        return QStringLiteral("Weiterleitung abgelehnt");
    case PageTransfer::HeaderTooLarge:
    case PageTransfer::BodyTooLarge:
        return QStringLiteral("Antwort zu groß");
    case PageTransfer::TransferMissing:
        return QStringLiteral("Installation unvollständig");
    default:
        return QStringLiteral("Übertragung fehlgeschlagen");
    }
}

// A complete response whose status says the page is not there (or not for us).
bool FailedStatus(int status)
{
    // Status 0 means no complete response arrived, so it never counts as failed. For example, 204
    // passes while 301 and 404 fail.
    return status != 0 && (status < 200 || status > 299);
}

QString WithDetail(const QString& words, const QString& detail)
{
    return detail.isEmpty() ? words : words + QStringLiteral(": ") + detail;
}

} // namespace

QString FailureCause(const TransferReport& report)
{
    // The transfer's own words for an address it refused or an answer that is not HTTP
    // already say it all.
    if ((report.failureCode == PageTransfer::InvalidAddress
            || report.failureCode == PageTransfer::InvalidResponse)
        && !report.failureCause.isEmpty())
        return report.failureCause;
    // Example: CURLE_COULDNT_RESOLVE_HOST with cause "x" gives "Host nicht gefunden: x".
    if (report.failureCode != 0)
        return WithDetail(Category(report.failureCode), report.failureCause);
    if (FailedStatus(report.httpStatus)) {
        const QString meaning = HttpStatusMeaning(report.httpStatus);
        // 404 gives "HTTP-Status 404 (Statistikseite nicht gefunden)". 418 has no meaning and
        // gives "HTTP-Status 418" alone.
        return QStringLiteral("HTTP-Status %1").arg(report.httpStatus)
            + (meaning.isEmpty() ? QString() : QStringLiteral(" (") + meaning + QLatin1Char(')'));
    }
    return WithDetail(QStringLiteral("Keine Statistikseite"), report.failureCause);
}

FailureKind FailureKindOf(const TransferReport& report)
{
    // The failure code decides first. Only a complete response (code 0) goes on to the status
    // checks, so time-outs and certificate failures land in Other.
    switch (report.failureCode) {
    case 0:
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return FailureKind::Unreachable;
    case PageTransfer::TransferMissing:
        return FailureKind::Installation;
    default:
        return FailureKind::Other;
    }
    if (report.httpStatus == 401)
        return FailureKind::LoginRefused;
    if (FailedStatus(report.httpStatus))
        return FailureKind::Other;
    return FailureKind::NoStatisticsPage;
}
