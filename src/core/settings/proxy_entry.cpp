/*
 * Converts between the dialog's "host:port" text and a ProxyEntry; the host part is neither
 * trimmed nor checked.
 */
#include "core/settings/proxy_entry.h"

#include "core/evaluation/number_conversion.h"

#include <cmath>

QString ProxyEntryText(const QString& host, qint32 port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only the space character is stripped from each end, so a text of blanks alone becomes empty.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<ProxyEntry> ParseProxyEntry(const QString& entry)
{
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const double port = std::trunc(NumberPrefixValue(entry.mid(colon + 1)));
    // The negated test also rejects NaN; after cutting, 8080.9 becomes 8080, while 1 and 32768
    // fail.
    if (!(port > 1 && port < 32768))
        return std::nullopt;
    return ProxyEntry {entry.left(colon), qint32(port)};
}
