#pragma once

#include <QString>

// How long the program waits for the desktop's keyring before it counts as unavailable.
inline constexpr int kKeyringTimeoutMs = 2000;

// Why the keyring could not be used.
enum class KeyringTrouble {
    None,
    NoSessionBus, // no D-Bus session to reach a keyring through
    NoService, // a session, but no keyring service in it
    UnlockRefused, // the keyring stays locked: the unlock was refused or could not be asked for
    Timeout, // no answer within kKeyringTimeoutMs
    Failed, // the keyring answered with another error
    NotBuiltIn, // this build of the program has no keyring support
};

enum class KeyringResult {
    Found, // a read found the item
    NotFound, // a read found no item
    Done, // a write or removal is confirmed (removing a missing item is done too)
    Unavailable, // see trouble
};

// One answer of the keyring to a read, write or removal.
struct KeyringAnswer
{
    KeyringResult result = KeyringResult::Unavailable;
    QString password; // Found only
    KeyringTrouble trouble = KeyringTrouble::None; // Unavailable only
    QString detail; // the keyring's own words, for Failed

    bool Available() const { return result != KeyringResult::Unavailable; }

    static KeyringAnswer Found(const QString& password)
    {
        return {KeyringResult::Found, password, KeyringTrouble::None, {}};
    }
    static KeyringAnswer NotFound() { return {KeyringResult::NotFound, {}, {}, {}}; }
    static KeyringAnswer Done() { return {KeyringResult::Done, {}, {}, {}}; }
    static KeyringAnswer Unavailable(KeyringTrouble trouble, const QString& detail = {})
    {
        return {KeyringResult::Unavailable, {}, trouble, detail};
    }
};

// The reason in German, as a phrase that fits in brackets: "keine D-Bus-Sitzung".
QString KeyringTroubleText(KeyringTrouble trouble, const QString& detail = {});
