/*
 * Turns the runs a scanned cell collected into its text. A UTF-16 page's runs are copied and a
 * byte page's runs are decoded in its charset by DecodePageStretch. A line-break run becomes a
 * blank, and Tidied then resolves entities and folds the white space.
 */
#include "core/evaluation/formats/html_table_scan.h"

#include <array>

namespace page_scan {

namespace {

struct NamedEntity
{
    QStringView name;
    char16_t character;
};

// The entities the generated pages write in month names and numbers.
constexpr std::array<NamedEntity, 14> kEntities {{
    {u"amp", u'&'},
    {u"lt", u'<'},
    {u"gt", u'>'},
    {u"quot", u'"'},
    {u"nbsp", u' '},
    {u"auml", u'ä'},
    {u"ouml", u'ö'},
    {u"uuml", u'ü'},
    {u"Auml", u'Ä'},
    {u"Ouml", u'Ö'},
    {u"Uuml", u'Ü'},
    {u"szlig", u'ß'},
    {u"eacute", u'é'},
    {u"ucirc", u'û'},
}};

// The character an entity at text[i] ("&name;" or "&#n;") stands for; length is then its length.
// Nothing (0) for any other "&".
char32_t Entity(QStringView text, qsizetype i, qsizetype* length)
{
    // The semicolon must lie within ten units of the "&", so a stray "&" in text is not paired
    // with a far-off semicolon; "&amp;" gives a length of 5.
    const qsizetype semicolon = text.indexOf(u';', i + 1);
    if (semicolon < 0 || semicolon - i > 10)
        return 0;
    const QStringView name = text.mid(i + 1, semicolon - i - 1);
    *length = semicolon - i + 1;
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                      : name.mid(1).toUInt(&ok, 10);
        // A code of zero, beyond Unicode or in the surrogate range gives 0, and the "&" then stays
        // as text; "&#228;" gives ä.
        return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? code : 0;
    }
    for (const NamedEntity& entity : kEntities) {
        if (name == entity.name)
            return entity.character;
    }
    return 0;
}

QString Tidied(const QString& raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QChar c = raw[i];
        if (c == u'&') {
            qsizetype length = 0;
            // With 0 the length is ignored and the "&" is kept as it stands.
            if (const char32_t code = Entity(raw, i, &length)) {
                const QString decoded = QString::fromUcs4(&code, 1);
                // Skips to the semicolon; the loop's ++i steps past it.
                i += length - 1;
                // A code above U+FFFF decodes to a surrogate pair, which is appended as it is and
                // bypasses the white-space test.
                if (decoded.size() == 1)
                    c = decoded[0];
                else {
                    text += decoded;
                    continue;
                }
            }
        }
        text += c.isSpace() ? QChar(u' ') : c;
    }
    // Trims both ends and joins runs of blanks, so "1.89&nbsp;\n GB" becomes "1.89 GB".
    return text.simplified();
}

template <typename Decode> QString Joined(const Row& row, const Cell& cell, Decode decode)
{
    QString raw;
    for (qsizetype r = cell.firstRun; r < cell.endRun; ++r) {
        const Run& run = row.runs[size_t(r)];
        if (run.begin < 0)
            raw += u' ';
        else
            raw += decode(run);
    }
    return Tidied(raw);
}

} // namespace

QString CellText(const Row& row, const Cell& cell, const char16_t* page, PageCharset)
{
    return Joined(row, cell, [page](const Run& run) {
        return QStringView(page + run.begin, run.end - run.begin).toString();
    });
}

QString CellText(const Row& row, const Cell& cell, const unsigned char* page, PageCharset charset)
{
    return Joined(row, cell, [page, charset](const Run& run) {
        return DecodePageStretch(
            charset, reinterpret_cast<const char*>(page + run.begin), run.end - run.begin);
    });
}

} // namespace page_scan
