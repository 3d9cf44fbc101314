#pragma once

#include <QString>
#include <QUrl>

// The address the desktop gets for a document: a link with a scheme stays as it is, an absolute
// file path becomes a file address, and anything else (a bare host name with an optional path)
// becomes an http address.
QUrl DocumentUrl(const QString& document);
