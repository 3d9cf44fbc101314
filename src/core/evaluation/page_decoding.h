#pragma once

#include <QByteArray>
#include <QString>

// Turns the received bytes into text. The charset comes from the Content-Type header, else
// from a meta tag near the start of the page; without one the bytes are read as UTF-8 when
// they are valid UTF-8 and as Windows-1252 otherwise, so that "März" reads right either way.
QString DecodePageBytes(const QByteArray& body, const QByteArray& contentType = {});

// The charset named by a Content-Type value or a meta tag; empty when there is none.
QByteArray CharsetFromContentType(const QByteArray& contentType);
QByteArray CharsetFromMetaTag(const QByteArray& body);
