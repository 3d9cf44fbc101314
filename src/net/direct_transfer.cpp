/*
 * Hands out the default page transfer: a new TransferClient, owned by the caller.
 */
#include "net/direct_transfer.h"

#include "net/transfer_client.h"

std::unique_ptr<PageTransfer> DirectTransfer()
{
    return std::make_unique<TransferClient>();
}
