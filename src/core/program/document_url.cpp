#include "core/program/document_url.h"

#include <QDir>
#include <QRegularExpression>

QUrl DocumentUrl(const QString& document)
{
    // "C:\..." and "C:/..." are paths, not a scheme of one letter.
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // A scheme is followed by something other than a port number ("host:8080").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (drivePath.match(document).hasMatch() || document.startsWith(QLatin1String("\\\\"))) {
        QString path = document;
        return QUrl::fromLocalFile(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    if (QDir::isAbsolutePath(document))
        return QUrl::fromLocalFile(document);
    if (scheme.match(document).hasMatch())
        return QUrl(document, QUrl::TolerantMode);
    return QUrl(QStringLiteral("http://") + document, QUrl::TolerantMode);
}
