/*
 * Turns a keyring trouble into its German phrase for the brackets of status and tooltip texts;
 * None gives empty text, and only Failed uses the detail.
 */
#include "core/password/keyring_answer.h"

QString KeyringTroubleText(KeyringTrouble trouble, const QString& detail)
{
    switch (trouble) {
    case KeyringTrouble::None:
        return {};
    case KeyringTrouble::NoSessionBus:
        return QStringLiteral("keine D-Bus-Sitzung");
    case KeyringTrouble::NoService:
        return QStringLiteral("kein Schlüsselbund-Dienst in der Sitzung");
    case KeyringTrouble::UnlockRefused:
        return QStringLiteral("Schlüsselbund gesperrt, Entsperren abgelehnt");
    case KeyringTrouble::Timeout:
        // The wait is shown in whole seconds by integer division: 2000 ms gives "2 s".
        return QStringLiteral("keine Antwort des Schlüsselbunds binnen %1 s")
            .arg(kKeyringTimeoutMs / 1000);
    case KeyringTrouble::Failed:
        return detail.isEmpty() ? QStringLiteral("Fehler des Schlüsselbunds")
                                : QStringLiteral("Fehler des Schlüsselbunds: %1").arg(detail);
    case KeyringTrouble::NotBuiltIn:
        return QStringLiteral("ohne Schlüsselbund-Unterstützung gebaut");
    }
    // Reached only by a value outside the enumerators, which then reads like None.
    return {};
}
