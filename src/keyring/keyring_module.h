#pragma once

#include "keyring/keyring.h"

// The keyring module (quorvane_keyring.so beside the program) holds the session's keyring with
// what it pulls in (QtKeychain, Qt D-Bus). The check loads it only when the password has to
// come from the keyring, so a check with its password at hand maps none of it. Its one entry
// point makes a keyring the caller owns.
using CreateKeyringFunction = Keyring* (*)();
inline constexpr char kCreateKeyringSymbol[] = "QuorvaneCreateSessionKeyring";
