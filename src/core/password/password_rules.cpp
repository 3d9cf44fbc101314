/*
 * Decides which stored password is in force and which move should follow it, names the keyring
 * entry that a login change leaves behind, and builds the German status and tooltip texts.
 */
#include "core/password/password_rules.h"

#include "core/program/product.h"
#include "core/settings/settings_keys.h"

PasswordChoice ChoosePassword(
    const QString& iniPassword, const KeyringAnswer& keyring, PasswordHome home, bool iniShared)
{
    // A shared INI's password is never moved, whatever home says and whatever the keyring
    // answered.
    if (!iniPassword.isEmpty() && iniShared)
        return {iniPassword, PasswordPlace::File, PasswordMove::None};
    if (!iniPassword.isEmpty()) {
        PasswordMove move = PasswordMove::None;
        // With home Keyring but an unavailable keyring, the password stays in the file with no
        // move.
        if (home == PasswordHome::Keyring && keyring.Available())
            move = PasswordMove::IntoKeyring;
        // A stale copy in the keyring of someone who keeps the password in the file.
        else if (home == PasswordHome::File && keyring.result == KeyringResult::Found)
            move = PasswordMove::IntoFile;
        return {iniPassword, PasswordPlace::File, move};
    }
    // An empty password from the keyring counts as none and falls through to Nowhere.
    if (keyring.result == KeyringResult::Found && !keyring.password.isEmpty()) {
        return {keyring.password, PasswordPlace::Keyring,
            home == PasswordHome::File ? PasswordMove::IntoFile : PasswordMove::None};
    }
    // The defaults: empty password, Nowhere, no move.
    return {};
}

std::optional<KeyringItem> ObsoleteItem(const KeyringItem& previous, const KeyringItem& next)
{
    if (previous.IsComplete() && previous.domain == next.domain && previous.login != next.login)
        return previous;
    return std::nullopt;
}

QString FileFallbackNotice()
{
    return QStringLiteral("Passwort in der Datei gespeichert (kein Schlüsselbund)");
}

QString PasswordPlaceText(
    PasswordPlace place, const KeyringItem& item, KeyringTrouble trouble, PasswordHome home)
{
    // Empty for None, and used only in the branches where trouble is set.
    const QString reason = KeyringTroubleText(trouble);
    switch (place) {
    case PasswordPlace::Keyring:
        return QStringLiteral("Das Passwort liegt im Schlüsselbund der Sitzung, Eintrag „%1“.")
            .arg(item.Label());
    case PasswordPlace::File: {
        // Scrambled is not encrypted, and the tooltip does not pretend otherwise.
        const QString where
            = QStringLiteral("Das Passwort liegt verschleiert in der Datei %1").arg(kIniFileName);
        // Order matters: a chosen file home is reported before any keyring trouble, so with
        // PasswordInFile=1 the trouble is not named.
        if (home == PasswordHome::File)
            return where + QStringLiteral(" (so eingestellt: PasswordInFile=1).");
        if (trouble != KeyringTrouble::None)
            return where + QStringLiteral(" (kein Schlüsselbund: %1).").arg(reason);
        if (!item.IsComplete())
            return where
                + QStringLiteral(", bis Domain-Name und Login für den Schlüsselbund eingetragen "
                                 "sind.");
        return where + QLatin1Char('.');
    }
    case PasswordPlace::Nowhere:
        break;
    }
    // Nowhere, and any value outside the enumerators, ends here.
    if (trouble != KeyringTrouble::None)
        return QStringLiteral("Kein Passwort geladen (%1).").arg(reason);
    return QStringLiteral("Kein Passwort gespeichert.");
}

PasswordHome StoredPasswordHome()
{
    // Only the exact text "1" selects the file; any other text, such as "0" or "true", keeps the
    // keyring.
    return StoredSetting(Setting::PasswordInFile) == QLatin1String("1") ? PasswordHome::File
                                                                        : PasswordHome::Keyring;
}
