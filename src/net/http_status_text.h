#pragma once

#include <QByteArray>
#include <QString>

// An HTTP status for the user, in German where we know it: "401 – Anmeldung abgelehnt";
// otherwise with the server's own reason phrase, cleaned of anything unprintable.
QString HttpStatusText(int status, const QByteArray& reason);
