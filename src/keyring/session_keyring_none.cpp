#include "keyring/keyring.h"
#include "keyring/unavailable_keyring.h"

// A build without QtKeychain: the password stays in the INI file, as it always did.
std::unique_ptr<Keyring> MakeSessionKeyring()
{
    return std::make_unique<UnavailableKeyring>(
        KeyringAnswer::Unavailable(KeyringTrouble::NotBuiltIn));
}
