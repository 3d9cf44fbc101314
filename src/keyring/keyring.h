#pragma once

#include "core/password/keyring_answer.h"
#include "core/password/keyring_item.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The desktop's keyring, asynchronous. Each call answers exactly once, from the event loop and
// never from inside the call itself, within kKeyringTimeoutMs; after that the keyring counts
// as unavailable (KeyringTrouble::Timeout) and a late answer is dropped. The answer is not
// delivered once `context` is gone.
class Keyring
{
public:
    using Reply = std::function<void(const KeyringAnswer&)>;

    virtual ~Keyring() = default;

    // Found with the password, NotFound, or Unavailable.
    virtual void Read(const KeyringItem& item, QObject* context, Reply reply) = 0;
    // Done once the keyring confirmed the write, or Unavailable.
    virtual void Write(
        const KeyringItem& item, const QString& password, QObject* context, Reply reply)
        = 0;
    // Done when the entry is gone (or was not there), or Unavailable.
    virtual void Remove(const KeyringItem& item, QObject* context, Reply reply) = 0;
};

// The keyring of this desktop session: the Secret Service (GNOME Keyring, KWallet, KeePassXC)
// through QtKeychain; in a build without QtKeychain one that is never available.
std::unique_ptr<Keyring> MakeSessionKeyring();
