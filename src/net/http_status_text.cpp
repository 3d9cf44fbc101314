/*
 * Turns an HTTP status into German words from one shared table. HttpStatusText gives the window's
 * short reason after the number, and HttpStatusMeaning gives the summary's longer meaning. Where
 * the table has no entry, they fall back to the server's masked phrase or a 5xx rule.
 */
#include "net/http_status_text.h"

#include "net/password_mask.h"

#include <iterator>

namespace {

// The one table of statuses we name. "reason" is the window's short word after the number;
// "meaning" is the check's longer word, where it has one of its own.
struct StatusWords
{
    int status;
    const char* reason;
    const char* meaning;
};

constexpr StatusWords kStatusWords[] = {
    {400, "Ungültige Anfrage", nullptr},
    {401, "Anmeldung abgelehnt", "Anmeldung abgelehnt: Login oder Passwort falsch"},
    {403, "Zugriff verweigert", "Zugriff verweigert"},
    {404, "Seite nicht gefunden", "Statistikseite nicht gefunden"},
    {407, "Der Proxy verlangt eine Anmeldung", nullptr},
    {408, "Zeitüberschreitung der Anfrage", nullptr},
    {410, "Seite entfernt", nullptr},
    {429, "Zu viele Anfragen", nullptr},
    {500, "Interner Serverfehler", nullptr},
    {502, "Fehlerhafte Antwort eines vorgeschalteten Servers", nullptr},
    {503, "Dienst nicht verfügbar", nullptr},
    {504, "Zeitüberschreitung eines vorgeschalteten Servers", nullptr},
};

// Linear search over the twelve entries; returns nullptr for any status not listed.
const StatusWords* Find(int status)
{
    for (const StatusWords& words : kStatusWords) {
        if (words.status == status)
            return &words;
    }
    return nullptr;
}

} // namespace

QString HttpStatusText(int status, const QByteArray& reason, const QString& password)
{
    QString text;
    if (const StatusWords* words = Find(status)) {
        text = QString::fromUtf8(words->reason);
    } else {
        // Only printable ASCII from the first 80 bytes is kept; control and non-ASCII bytes are
        // dropped, not decoded.
        for (const char c : reason.left(80)) {
            if (c >= 0x20 && c < 0x7F)
                text += QLatin1Char(c);
        }
        text = MaskedServerText(text, password);
    }
    const QString number = QString::number(status);
    // An unknown status with no usable phrase, such as 599 with an empty reason, shows as "599"
    // alone.
    return text.isEmpty() ? number : number + QStringLiteral(" – ") + text;
}

QString HttpStatusMeaning(int status)
{
    if (const StatusWords* words = Find(status); words && words->meaning)
        return QString::fromUtf8(words->meaning);
    // 503 has a null table meaning and falls to the server-error words; 418 gives an empty string.
    return status >= 500 ? QStringLiteral("Fehler des Servers") : QString();
}
