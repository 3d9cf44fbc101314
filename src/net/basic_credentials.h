#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The value of an "Authorization: Basic" header: login and password as UTF-8, or as
// Windows-1252 for older hosts; none when a character has no place in Windows-1252.
QByteArray BasicCredentialsUtf8(const QString& login, const QString& password);
std::optional<QByteArray> BasicCredentialsCp1252(const QString& login, const QString& password);

// Whether a 401 answer deserves a second try in Windows-1252: the credentials are not plain
// ASCII and the challenge does not ask for UTF-8.
bool WantsCp1252Retry(const QString& login, const QString& password, const QByteArray& challenge);
