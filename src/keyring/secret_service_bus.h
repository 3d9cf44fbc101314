#pragma once

#include "core/password/keyring_item.h"

#include <QObject>

#include <functional>

// What the program asks the session bus itself, beside QtKeychain: whether there is a keyring
// to ask at all (so that "no keyring" has a reason), whether an entry is locked (QtKeychain
// reports a locked entry as missing) and the entry's label (QtKeychain names every entry after
// the service alone). Each callback runs once, from the event loop, unless `context` is gone.

// False when there is no D-Bus session (no address, or nobody listening there).
bool SessionBusConnected();

// Whether a keyring service is running or can be started on the session bus.
void FindKeyringService(QObject* context, std::function<void(bool found)> done);

// Whether the Secret Service holds the entry in a locked collection.
void FindLockedEntry(
    const KeyringItem& item, QObject* context, std::function<void(bool locked)> done);

// Gives the Secret Service's entry the label item.Label(). Best effort: `done` runs whether or
// not the keyring took it.
void LabelEntry(const KeyringItem& item, QObject* context, std::function<void()> done);
