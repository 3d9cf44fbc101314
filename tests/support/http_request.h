#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One HTTP request head as a loopback fixture received it.
struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // as on the request line: a path, or an absolute address via a proxy
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool overTls = false; // set by the server that received it

    // The value of a header, matched without regard to case; empty when absent.
    QByteArray Header(const QByteArray& name) const;
    bool HasHeader(const QByteArray& name) const;
    // The path of the target, without query.
    QByteArray Path() const;
    // User name and password of "Authorization: Basic ...", split at the first colon, read as
    // UTF-8 or as Windows-1252.
    std::optional<std::pair<QString, QString>> BasicCredentials() const;
    std::optional<std::pair<QString, QString>> BasicCredentialsCp1252() const;
    // The decoded bytes of "Authorization: Basic ...".
    std::optional<QByteArray> BasicCredentialBytes() const;
    // Everything of the head after the request line, as received.
    QByteArray rawHeaders;
};

// Parses a complete head (request line and headers, up to and without the empty line).
std::optional<ReceivedRequest> ParseRequestHead(const QByteArray& head);
