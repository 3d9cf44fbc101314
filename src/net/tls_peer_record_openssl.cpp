/*
 * Watches OpenSSL's chain verification without changing it. Install stores the record pointer in a
 * per-context ex-data slot and sets OnVerify as the verify callback, keeping the existing mode.
 * OnVerify finds the record through the store's SSL and context, keeps the server's subject and
 * the first failure. ReasonText turns that failure into German.
 */
#include "net/tls_peer_record.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace {

int RecordIndex()
{
    // One slot index for the process, allocated on first use; the static makes later calls reuse
    // it.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

QString SubjectText(X509* certificate)
{
    if (!certificate)
        return QString();
    char buffer[512] = {};
    // X509_NAME_oneline writes at most the buffer's size, so a longer subject is cut off.
    X509_NAME_oneline(X509_get_subject_name(certificate), buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

int OnVerify(int preverifyOk, X509_STORE_CTX* store)
{
    auto* ssl = static_cast<SSL*>(
        X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* record = ssl
        ? static_cast<TlsPeerRecord*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), RecordIndex()))
        : nullptr;
    if (record) {
        X509* certificate = X509_STORE_CTX_get_current_cert(store);
        // Depth 0 is the server's own certificate.
        if (X509_STORE_CTX_get_error_depth(store) == 0)
            record->serverSubject = SubjectText(certificate);
        // Only the first failing certificate is kept; later callbacks with errors leave it as it
        // is.
        if (!preverifyOk && record->verifyError == 0) {
            record->verifyError = X509_STORE_CTX_get_error(store);
            record->failedSubject = SubjectText(certificate);
        }
    }
    // Only watching: the verdict stays the one curl acts on.
    return preverifyOk;
}

} // namespace

CURLcode TlsPeerRecord::Install(CURL*, void* sslContext, void* record)
{
    auto* context = static_cast<SSL_CTX*>(sslContext);
    SSL_CTX_set_ex_data(context, RecordIndex(), record);
    // Passing the current verify mode keeps curl's choice of whether verification is enforced.
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), &OnVerify);
    return CURLE_OK;
}

QString TlsPeerRecord::ReasonText() const
{
    switch (verifyError) {
    // No verify error recorded means the chain verified, so the text names a host name mismatch.
    case 0:
        return QStringLiteral("ausgestellt für einen anderen Namen als den aufgerufenen");
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("abgelaufen");
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("noch nicht gültig");
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return QStringLiteral("von einem unbekannten Aussteller");
    case X509_V_ERR_CERT_REVOKED:
        return QStringLiteral("widerrufen");
    default:
        return QStringLiteral("nicht vertrauenswürdig (%1)")
            .arg(QString::fromUtf8(X509_verify_cert_error_string(verifyError)));
    }
}
