#pragma once

#include <QString>

// What the transfer said about a check that found no traffic figures.
struct TransferReport
{
    // The query's failure text, "code: text", when the transfer failed; empty when a complete
    // response arrived that was not the statistics page.
    QString failureText;
    // The HTTP status of that complete response.
    int httpStatus = 0;
};

// The cause in a few German words for the check's status line: an HTTP status, a refused
// connection, a time-out, a certificate, or a page that is not the statistics page. The one
// place that knows the transfer's failure codes.
QString CheckFailureCause(const TransferReport& report);
