#pragma once

#include "core/password/keyring_item.h"
#include "keyring/password_keeper.h"

#include <QString>

#include <functional>

// Finds the password of an item for the check, reading only: in iniFile's password key (none
// when iniFile is empty), else in the session's keyring. Answers within the keyring's bound.
using CheckPasswordReader
    = std::function<PasswordLoad(const QString& iniFile, const KeyringItem& item)>;

// The reader on the session's keyring (PasswordKeeper, Access::ReadOnly).
PasswordLoad ReadSessionPassword(const QString& iniFile, const KeyringItem& item);
