#pragma once

#include <QString>
#include <QUrl>

// The address of the statistics page, built from its parts: the scheme (https when the domain
// field starts with "https://" in any case, else http), the host (and port) from the domain
// field, the path /logs/traffic.html, login and password as the address's user name and
// password, exactly as typed. An invalid QUrl when the rest of the domain field does not form
// a host (with an optional port).
QUrl StatisticsAddress(const QString& domainField, const QString& login, const QString& password);
