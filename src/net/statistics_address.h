#pragma once

#include <QString>
#include <QUrl>

// The address of the statistics page, built from its parts: the scheme (https when the domain
// field starts with "https://" in any case, else http), the host (and port) from the domain
// field, login and password as the address's user name and password, exactly as typed. The
// path is /logs/traffic.html, unless the field with its scheme goes on after the host: then
// it is the whole address of the page, path and query as given ("https://example.org/stats/",
// "https://example.org/awstats/awstats.pl?config=example.org"). An invalid QUrl when the rest
// of the domain field does not form a host (with an optional port), or when
// DomainFieldProblem refuses the field.
QUrl StatisticsAddress(const QString& domainField, const QString& login, const QString& password);

// Why the domain field cannot be taken, in German; empty when it can. A whole address may
// carry neither a user part ("https://name:pw@…": login and password have their own fields)
// nor a fragment, and its scheme is http or https.
QString DomainFieldProblem(const QString& domainField);
