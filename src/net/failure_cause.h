#pragma once

#include "core/evaluation/traffic_outcome.h"

#include <QString>

// What the transfer said about a check that found no traffic figures.
struct TransferReport
{
    // The transfer's failure code (ResponseCode), 0 when a complete response arrived.
    int failureCode = 0;
    // The query's German cause for the failure, as the window shows it in the details.
    QString failureCause;
    // The HTTP status of a complete response.
    int httpStatus = 0;
};

// The cause in one sentence, for the check's status line and the front of the window's
// failure box: a few fixed German words that monitoring rules can match (an HTTP status, a
// refused connection, a time-out, a certificate, a page that is not the statistics page), then
// the query's own words. With FailureKindOf, the one place that knows the transfer's failure
// codes.
QString FailureCause(const TransferReport& report);
// Which advice fits the failure.
FailureKind FailureKindOf(const TransferReport& report);
