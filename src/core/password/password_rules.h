#pragma once

#include "core/password/keyring_answer.h"
#include "core/password/keyring_item.h"

#include <QString>

#include <optional>

// Where the password in force lives.
enum class PasswordPlace { Nowhere, Keyring, File };

// Where the user wants it: in the keyring whenever one answers (the default), or in the INI
// file, scrambled, as before there was a keyring (the per-user setting PasswordInFile).
enum class PasswordHome { Keyring, File };

// A password is never taken from one place before the other holds it, so a move is a write
// to the new place followed by the removal from the old one.
enum class PasswordMove {
    None,
    IntoKeyring, // write it into the keyring, then empty the INI's password key
    IntoFile, // write it into the INI (if it is not there yet), then remove the keyring's entry
};

struct PasswordChoice
{
    QString password;
    PasswordPlace place = PasswordPlace::Nowhere;
    PasswordMove move = PasswordMove::None;
};

// The password in force, given the INI's (unscrambled) password and the keyring's answer to a
// read. A password in the INI wins over the keyring's: it is only ever written there while the
// keyring could not take it, or before a move into the keyring finished, so it is the newer one.
// A password from an administrator's shared INI (`iniShared`) stays there and is used as it
// is: a copy in the user's keyring would hide every later change of it.
PasswordChoice ChoosePassword(const QString& iniPassword, const KeyringAnswer& keyring,
    PasswordHome home, bool iniShared = false);

// The entry that a store for `next` leaves behind: the previous one when the login changed
// and the domain did not. Another domain keeps its entry, which another setup may still use.
std::optional<KeyringItem> ObsoleteItem(const KeyringItem& previous, const KeyringItem& next);

// The status text, given once, when a password goes into the file for want of a keyring.
QString FileFallbackNotice();

// The password field's tooltip: where the password is kept, and why there.
QString PasswordPlaceText(
    PasswordPlace place, const KeyringItem& item, KeyringTrouble trouble, PasswordHome home);

// The user's choice from the per-user store.
PasswordHome StoredPasswordHome();
