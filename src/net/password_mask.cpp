#include "net/password_mask.h"

QString WithoutPassword(QString text, const QString& password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}
