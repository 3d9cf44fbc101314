/*
 * Fills placeholders %1 to %10 from a list of values, then turns backslash escapes into
 * characters, so escapes inside the values are converted too.
 */
#include "util/placeholders.h"

namespace {

QString ReplacePlaceholders(const QString& templateText, const QStringList& values)
{
    QString text = templateText;
    for (int n = 1; n <= 10; ++n) {
        // Missing values give empty text: "%1 of %2" with {"3"} gives "3 of ".
        const QString value = n <= values.size() ? values.at(n - 1) : QString();
        // QString::replace does not look again inside what it has just inserted.
        text.replace(QLatin1Char('%') + QString::number(n), value);
    }
    return text;
}

QChar EscapedChar(QChar c)
{
    // Letters match in either case: t gives tab, n carriage return, l line feed, h double quote;
    // any other character stands for itself, so "\\" gives "\".
    switch (c.toLower().unicode()) {
    case 't':
        return QChar(9);
    case 'n':
        return QChar(13);
    case 'l':
        return QChar(10);
    case 'h':
        return QChar(34);
    default:
        return c;
    }
}

QString ConvertEscapes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool pendingBackslash = false;
    for (const QChar c : text) {
        if (pendingBackslash) {
            result.append(EscapedChar(c));
            pendingBackslash = false;
        } else if (c == QLatin1Char('\\')) {
            pendingBackslash = true;
        } else {
            result.append(c);
        }
    }
    // A backslash that ends the text is dropped.
    return result;
}

} // namespace

QString FormatPlaceholders(const QString& templateText, const QStringList& values)
{
    return ConvertEscapes(ReplacePlaceholders(templateText, values));
}
