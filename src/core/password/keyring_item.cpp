/*
 * Labels an entry by the service name followed by its key.
 */
#include "core/password/keyring_item.h"

#include "core/program/product.h"

QString KeyringItem::Label() const
{
    return KeyringService() + QStringLiteral(": ") + Key();
}

QString KeyringService()
{
    return kProductName;
}
