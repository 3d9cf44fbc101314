#include "check/check_keyring.h"

#include "keyring/loaded_keyring.h"

PasswordLoad ReadSessionPassword(const QString& iniFile, const KeyringItem& item)
{
    const std::unique_ptr<Keyring> keyring = LoadedSessionKeyring();
    // The check never moves a password: where it lives is the window's business.
    PasswordKeeper keeper(
        *keyring, iniFile, PasswordHome::Keyring, PasswordKeeper::Access::ReadOnly);
    return keeper.LoadAndWait(item.domain, item.login);
}
