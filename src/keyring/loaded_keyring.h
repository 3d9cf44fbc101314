#pragma once

#include "keyring/keyring.h"

// The session's keyring from the keyring module beside the program, loaded at this call;
// where the build has no module, the keyring linked in. A module that is missing or cannot
// be loaded gives a keyring that is never available, with the reason as its failure.
std::unique_ptr<Keyring> LoadedSessionKeyring();
