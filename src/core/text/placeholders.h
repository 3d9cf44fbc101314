#pragma once

#include <QString>
#include <QStringList>

// Fills %1 … %10 with the given values (missing ones count as empty), then turns the
// backslash escapes \t \n \l \h into tab, carriage return, line feed and double quote.
QString FormatPlaceholders(const QString& templateText, const QStringList& values = {});
