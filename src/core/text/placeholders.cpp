#include "core/text/placeholders.h"

namespace {

// Runs n = 1 … 10 in order, so "%10" is taken by the pass for "%1" first, and a value may
// carry a placeholder of a later number that the later pass then fills.
QString ReplacePlaceholders(const QString& templateText, const QStringList& values)
{
    QString text = templateText;
    for (int n = 1; n <= 10; ++n) {
        const QString value = n <= values.size() ? values.at(n - 1) : QString();
        // QString::replace does not look again inside what it has just inserted.
        text.replace(QLatin1Char('%') + QString::number(n), value);
    }
    return text;
}

QChar EscapedChar(QChar c)
{
    // Compared as ASCII letters only, so that no other character that happens to
    // lower-case to one of them turns into a control character.
    switch (c.unicode()) {
    case 't':
    case 'T':
        return QChar(9);
    case 'n':
    case 'N':
        return QChar(13);
    case 'l':
    case 'L':
        return QChar(10);
    case 'h':
    case 'H':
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
    return result; // a backslash left pending at the end is dropped
}

} // namespace

QString FormatPlaceholders(const QString& templateText, const QStringList& values)
{
    return ConvertEscapes(ReplacePlaceholders(templateText, values));
}
