#pragma once

#include <QByteArray>
#include <QString>

// Turns the received bytes into text. The charset comes from the Content-Type header, else
// from a meta tag near the start of the page; without one the bytes are read as UTF-8 when
// they are valid UTF-8 and as Windows-1252 otherwise, so that "März" reads right either way.
QString DecodePageBytes(const QByteArray& body, const QByteArray& contentType = {});

// How DecodePageBytes reads a body. For UTF-8 that is valid and for Windows-1252 every ASCII
// character stands for itself and no byte of a longer character is ASCII, so the page can be
// evaluated in its bytes (EvaluateStatisticsPageBytes) without the text's copy.
enum class PageCharset {
    Utf8, // valid UTF-8
    Cp1252,
    Other, // any other charset, or UTF-8 that is not valid: decode first
};
PageCharset ChoosePageCharset(const QByteArray& body, const QByteArray& contentType = {});
// A stretch from inside a body in a charset other than Other, as DecodePageBytes reads it there
// (a byte order mark in it stays a character; only the body's first one is dropped).
QString DecodePageStretch(PageCharset charset, const char* bytes, qsizetype size);

// The charset named by a Content-Type value or a meta tag; empty when there is none.
QByteArray CharsetFromContentType(const QByteArray& contentType);
QByteArray CharsetFromMetaTag(const QByteArray& body);
