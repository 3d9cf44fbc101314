#pragma once

#include <QByteArray>
#include <QString>

// An HTTP status for the user, in German where we know it: "401 – Anmeldung abgelehnt";
// otherwise with the server's own reason phrase, cleaned of anything unprintable and left out
// as a whole when it holds the password.
QString HttpStatusText(int status, const QByteArray& reason, const QString& password);

// What a failed status means for the check, in German: "Anmeldung abgelehnt: Login oder Passwort
// falsch" for 401, "Fehler des Servers" for any 5xx; empty where there is nothing to add.
QString HttpStatusMeaning(int status);
