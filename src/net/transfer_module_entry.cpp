// The transfer module's entry point (see transfer_module.h); built into the module only.
#include "net/transfer_module.h"

#include "net/transfer_client.h"

extern "C" Q_DECL_EXPORT PageTransfer* QuorvaneCreatePageTransfer()
{
    return new TransferClient;
}
