#include "app/instance_name.h"

#include "core/program/product.h"

#include <QCryptographicHash>

QString InstanceServerName(const QString& folder, const QString& user, const QString& session)
{
    // Hashed, so that a display name like ":0" or "wayland-0" never makes an odd file name.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(user.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(session.toUtf8());
    const QString name = QString(kProductName).toLower() + QLatin1Char('-')
        + QString::fromLatin1(hash.result().toHex().left(16));
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
