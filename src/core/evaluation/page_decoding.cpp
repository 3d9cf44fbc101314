#include "core/evaluation/page_decoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned codes map to
// themselves, as browsers do.
constexpr std::array<char16_t, 32> kCp1252High
    = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString DecodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    return decoder.decode(bytes);
}

QString DecodeAs(const QByteArray& charset, const QByteArray& bytes, bool* known)
{
    *known = true;
    const QByteArray name = charset.toLower();
    if (name == "utf-8" || name == "utf8")
        return DecodeUtf8(bytes);
    // Pages that say Latin-1 or ASCII are written in Windows-1252 in practice.
    if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1"
        || name == "iso_8859-1" || name == "latin-1" || name == "us-ascii" || name == "ascii")
        return DecodeCp1252(bytes);
    QStringDecoder decoder(name.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    *known = false;
    return QString();
}

QByteArray FirstCapture(const QRegularExpression& pattern, const QByteArray& text)
{
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

QByteArray CharsetFromContentType(const QByteArray& contentType)
{
    static const QRegularExpression pattern(QStringLiteral(R"(charset\s*=\s*["']?([\w.:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return FirstCapture(pattern, contentType);
}

QByteArray CharsetFromMetaTag(const QByteArray& body)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<meta[^>]*charset\s*=\s*["']?\s*([\w.:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return FirstCapture(pattern, body.left(4096));
}

QString DecodePageBytes(const QByteArray& body, const QByteArray& contentType)
{
    for (const QByteArray& charset :
        {CharsetFromContentType(contentType), CharsetFromMetaTag(body)}) {
        if (charset.isEmpty())
            continue;
        bool known = false;
        QString text = DecodeAs(charset, body, &known);
        if (known)
            return text;
    }
    // The validity check only scans (ASCII in blocks): the page is decoded once.
    return body.isValidUtf8() ? DecodeUtf8(body) : DecodeCp1252(body);
}
