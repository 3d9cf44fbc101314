// With Schannel the verification is Windows' own and curl offers no hook into it; the record
// stays empty and the failure names no certificate.
#include "net/tls_peer_record.h"

CURLcode TlsPeerRecord::Install(CURL*, void*, void*)
{
    return CURLE_OK;
}

QString TlsPeerRecord::ReasonText() const
{
    return QStringLiteral("nicht vertrauenswürdig");
}
