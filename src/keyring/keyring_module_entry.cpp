// The keyring module's entry point (see keyring_module.h); built into the module only.
#include "keyring/keyring_module.h"

extern "C" Q_DECL_EXPORT Keyring* QuorvaneCreateSessionKeyring()
{
    return MakeSessionKeyring().release();
}
