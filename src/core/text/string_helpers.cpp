/*
 * Helpers over QString that split text at a separator, append a backslash to a path and cut text
 * at its first zero character.
 */
#include "core/text/string_helpers.h"

QString GetField(const QString& text, int index, const QString& separator)
{
    // An index below 1, an empty text or an empty separator gives the whole text for field 1 and
    // empty for any other index.
    if (index < 1 || text.isEmpty() || separator.isEmpty())
        return index == 1 ? text : QString();
    qsizetype start = 0;
    for (int field = 1; field < index; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return QString();
        // Example: "a;b;c" with separator ";" and index 3: start goes 0, 2, 4, and the field is
        // "c".
        start = next + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString WithTrailingBackslash(const QString& path)
{
    return IfText(path, path.endsWith(QLatin1Char('\\')), path + QLatin1Char('\\'));
}

QString CutAtNull(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
