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

QString DecodeCp1252(const char* bytes, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString DecodeUtf8(const char* bytes, qsizetype size,
    QStringConverter::Flags flags = QStringConverter::Flag::Default)
{
    QStringDecoder decoder(QStringConverter::Utf8, flags);
    return decoder.decode(QByteArrayView(bytes, size));
}

bool IsUtf8Name(const QByteArray& name)
{
    return name == "utf-8" || name == "utf8";
}

// Pages that say Latin-1 or ASCII are written in Windows-1252 in practice.
bool IsCp1252Name(const QByteArray& name)
{
    return name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1"
        || name == "iso_8859-1" || name == "latin-1" || name == "us-ascii" || name == "ascii";
}

// The charset a body is read in: its lower-cased name where the header or meta tag names one
// that is known, else empty (UTF-8 when valid, Windows-1252 otherwise).
QByteArray KnownCharset(const QByteArray& body, const QByteArray& contentType)
{
    for (const QByteArray& charset :
        {CharsetFromContentType(contentType), CharsetFromMetaTag(body)}) {
        const QByteArray name = charset.toLower();
        if (name.isEmpty())
            continue;
        if (IsUtf8Name(name) || IsCp1252Name(name) || QStringDecoder(name.constData()).isValid())
            return name;
    }
    return QByteArray();
}

QByteArray FirstCapture(const QRegularExpression& pattern, const QByteArray& text)
{
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// How a body is read, given the known charset its header or meta tag names (or none).
PageCharset CharsetOf(const QByteArray& body, const QByteArray& name)
{
    if (name.isEmpty())
        return body.isValidUtf8() ? PageCharset::Utf8 : PageCharset::Cp1252;
    if (IsCp1252Name(name))
        return PageCharset::Cp1252;
    // Declared UTF-8 that is not valid keeps the decoder's replacement characters.
    return IsUtf8Name(name) && body.isValidUtf8() ? PageCharset::Utf8 : PageCharset::Other;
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

PageCharset ChoosePageCharset(const QByteArray& body, const QByteArray& contentType)
{
    return CharsetOf(body, KnownCharset(body, contentType));
}

QString DecodePageStretch(PageCharset charset, const char* bytes, qsizetype size)
{
    // From inside the body, where a byte order mark is a character like any other.
    return charset == PageCharset::Cp1252
        ? DecodeCp1252(bytes, size)
        : DecodeUtf8(bytes, size, QStringConverter::Flag::ConvertInitialBom);
}

QString DecodePageBytes(const QByteArray& body, const QByteArray& contentType)
{
    // The validity check only scans (ASCII in blocks): the page is decoded once.
    const QByteArray name = KnownCharset(body, contentType);
    const PageCharset charset = CharsetOf(body, name);
    if (charset == PageCharset::Cp1252)
        return DecodeCp1252(body.constData(), body.size());
    if (charset == PageCharset::Utf8 || IsUtf8Name(name))
        // The body's own leading mark is dropped; invalid UTF-8 gets replacement characters.
        return DecodeUtf8(body.constData(), body.size());
    QStringDecoder decoder(name.constData());
    return decoder.decode(body);
}
