/*
 * Builds the value of a Basic authorization header from login and password joined by a colon. The
 * pair is encoded either as UTF-8 or byte by byte in Windows-1252. The file also decides when
 * non-ASCII credentials deserve the Windows-1252 retry.
 */
#include "net/basic_credentials.h"

#include <QRegularExpression>

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code is unassigned.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Code points below 0x80, and those from 0xA0 to 0xFF, are the same byte in Windows-1252; for
// example, U+00E9 becomes byte 0xE9. Any other code point is looked up in the table, where
// position i stands for byte 0x80 + i. Zero entries are skipped, so no character maps to an
// unassigned byte.
std::optional<char> Cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

bool IsAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

QByteArray HeaderValue(const QByteArray& pair)
{
    return "Basic " + pair.toBase64();
}

} // namespace

QByteArray BasicCredentialsUtf8(const QString& login, const QString& password)
{
    return HeaderValue((login + QLatin1Char(':') + password).toUtf8());
}

std::optional<QByteArray> BasicCredentialsCp1252(const QString& login, const QString& password)
{
    const QString pair = login + QLatin1Char(':') + password;
    QByteArray bytes;
    bytes.reserve(pair.size());
    for (const QChar c : pair) {
        const std::optional<char> byte = Cp1252Byte(c.unicode());
        // A single character that cannot be mapped makes the whole pair unusable.
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return HeaderValue(bytes);
}

bool WantsCp1252Retry(const QString& login, const QString& password, const QByteArray& challenge)
{
    if (IsAscii(login) && IsAscii(password))
        return false;
    static const QRegularExpression utf8(
        QStringLiteral(R"(charset\s*=\s*"?utf-?8"?)"), QRegularExpression::CaseInsensitiveOption);
    // The challenge is read as Latin-1, so that every byte becomes a character. Spellings such as
    // charset=utf8 or charset = "UTF-8" all rule out the retry.
    return !utf8.match(QString::fromLatin1(challenge)).hasMatch();
}
