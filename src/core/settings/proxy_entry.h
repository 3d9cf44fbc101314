#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A proxy address as the dialog takes it.
struct ProxyEntry
{
    QString host;
    qint32 port = 0;

    bool operator==(const ProxyEntry&) const = default;
};

// The entry "host:port" the dialog shows for the stored values.
QString ProxyEntryText(const QString& host, qint32 port);

// The text with the blanks at both ends removed (blanks only, not tabs).
QString TrimBlanks(const QString& text);

// Reads an entry already freed of its outer blanks: the host is everything before the first
// colon, exactly as typed (empty allowed); the port is the number at the start of the rest,
// cut toward zero, and must lie between 2 and 32767. Nothing when the entry is not valid.
std::optional<ProxyEntry> ParseProxyEntry(const QString& entry);
