#pragma once

#include <QString>
#include <curl/curl.h>

// What the TLS handshake showed of the server's certificate, so that a failure can name the
// certificate and say what is wrong with it. Filled while curl verifies the chain; the
// verification itself stays curl's, with the system's store.
struct TlsPeerRecord
{
    QString serverSubject; // the server's own certificate
    QString failedSubject; // the first certificate that did not verify
    int verifyError = 0; // OpenSSL's X509_V_ERR_..., 0 when the chain verified

    void Clear() { *this = TlsPeerRecord(); }
    // Set as CURLOPT_SSL_CTX_FUNCTION with the record as CURLOPT_SSL_CTX_DATA.
    static CURLcode Install(CURL* easy, void* sslContext, void* record);
    // The reason in German, for a verify error or a host name mismatch.
    QString ReasonText() const;
};
