/*
 * Finds which month a page row's label names. DecodedEntities first resolves HTML entities in the
 * lower-cased text. MonthOfLabel then tries the numeric month-year forms before month words in
 * German and English, and takes a four-digit year where one is present. LabelNamesOtherMonth and
 * FiguresMonth build on MonthOfLabel: the first compares the label with the calendar month, the
 * second places a month without a year in the nearest year.
 */
#include "core/history/month_label.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The few entities a month's name or its separators may carry; numeric ones are decoded all.
QString DecodedEntities(const QString& label)
{
    static const QHash<QString, QString> named {
        {QStringLiteral("auml"), QStringLiteral("ä")},
        {QStringLiteral("Auml"), QStringLiteral("Ä")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("sol"), QStringLiteral("/")},
        {QStringLiteral("period"), QStringLiteral(".")},
        {QStringLiteral("hyphen"), QStringLiteral("-")},
        {QStringLiteral("dash"), QStringLiteral("-")},
    };
    // The closing semicolon is optional. Decimal codes take at most seven digits and hexadecimal
    // codes at most six.
    static const QRegularExpression entity(
        QStringLiteral("&(?:#(\\d{1,7})|#[xX]([0-9a-fA-F]{1,6})|([a-zA-Z]{2,8}));?"));
    QString decoded;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(label); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies the text between the previous match and this one unchanged.
        decoded += QStringView(label).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        bool ok = false;
        uint code = 0;
        if (match.hasCaptured(1))
            code = match.captured(1).toUInt(&ok);
        else if (match.hasCaptured(2))
            code = match.captured(2).toUInt(&ok, 16);
        // A numeric code that fails to parse, is zero or lies above 0x10FFFF is not decoded; it
        // falls through to the name lookup, which it never passes, so it stays as written.
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            decoded += QString::fromUcs4(&character, 1);
        } else if (match.hasCaptured(3) && named.contains(match.captured(3))) {
            decoded += named.value(match.captured(3));
        } else {
            // Unknown entities keep their full matched text, semicolon included, so the label is
            // not shortened.
            decoded += match.captured(0);
        }
    }
    decoded += QStringView(label).mid(from);
    return decoded;
}

int MonthOfWord(const QString& word)
{
    // Lower case; German and English, full and the usual short forms, month by month.
    static const QHash<QString, int> months = [] {
        // All keys are lower case because MonthOfLabel lowers the text before it looks up words.
        const char* const names[] = {
            "januar jänner january jan jän",
            "februar february feb",
            "märz maerz march mär mrz mar",
            "april apr",
            "mai may",
            "juni june jun",
            "juli july jul",
            "august aug",
            "september sep sept",
            "oktober october okt oct",
            "november nov",
            "dezember december dez dec",
        };
        QHash<QString, int> table;
        for (int month = 1; month <= 12; ++month) {
            for (const QString& name : QString::fromUtf8(names[month - 1]).split(QLatin1Char(' ')))
                table.insert(name, month);
        }
        return table;
    }();
    // An unknown word gives 0, which MonthOfLabel treats as no month.
    return months.value(word, 0);
}

std::optional<int> Year(const QString& digits)
{
    const int year = digits.toInt();
    // A year outside 1900 … 2999 counts as no year.
    return year >= 1900 && year <= 2999 ? std::optional<int>(year) : std::nullopt;
}

} // namespace

std::optional<LabelMonth> MonthOfLabel(const QString& label)
{
    const QString text = DecodedEntities(label).toLower();

    // "12/2026", "12.2026", "2026-12"; not a part of a full date such as "01.12.2026".
    static const QRegularExpression monthYear(
        QStringLiteral("(?<![\\d./-])(\\d{1,2})[./-](\\d{4})(?![\\d./-])"));
    static const QRegularExpression yearMonth(
        QStringLiteral("(?<![\\d./-])(\\d{4})[./-](\\d{1,2})(?![\\d./-])"));
    // The month/year form is tried first, then year/month. Each pattern looks only at its first
    // match, so "13/2026" gives an impossible month and falls through to the next form and then to
    // words. The lookarounds keep "12.2026" inside "01.12.2026" from matching.
    for (const auto& [pattern, monthGroup, yearGroup] :
        {std::tuple {&monthYear, 1, 2}, std::tuple {&yearMonth, 2, 1}}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (!match.hasMatch())
            continue;
        const int month = match.captured(monthGroup).toInt();
        const std::optional<int> year = Year(match.captured(yearGroup));
        if (month >= 1 && month <= 12 && year)
            return LabelMonth {month, year};
    }

    // Takes the first run of letters that names a month. The year is the first standalone
    // four-digit number anywhere in the label. For example, "Dezember 2026" gives 12 and 2026,
    // while "m&auml;rz" gives 3 with no year.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    static const QRegularExpression fourDigits(QStringLiteral("(?<!\\d)(\\d{4})(?!\\d)"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const int month = MonthOfWord(it.next().captured(0));
        if (!month)
            continue;
        LabelMonth named {month, std::nullopt};
        const QRegularExpressionMatch year = fourDigits.match(text);
        if (year.hasMatch())
            named.year = Year(year.captured(1));
        return named;
    }
    return std::nullopt;
}

bool LabelNamesOtherMonth(const QString& label, const QDate& month)
{
    const std::optional<LabelMonth> named = MonthOfLabel(label);
    if (!named)
        return false;
    // Example: a label "Dez" against December 2025 names no other month, and "Dezember 2026" does.
    return named->month != month.month() || (named->year && *named->year != month.year());
}

QDate FiguresMonth(const QString& label, const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDate current(today.year(), today.month(), 1);
    const std::optional<LabelMonth> named = MonthOfLabel(label);
    if (!named)
        return current;
    if (named->year)
        return QDate(*named->year, named->month, 1);
    // The same month in the year before, this one or the next, whichever lies nearest.
    QDate nearest;
    // Example: on 15 January 2027, "Dezember" gives the candidates December 2026, 2027 and 2028.
    // December 2026 lies 31 days from 1 January 2027 and is chosen. On a tie the earlier year
    // stays, because the comparison is strict.
    for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
        const QDate candidate(year, named->month, 1);
        if (!nearest.isValid() || qAbs(candidate.daysTo(current)) < qAbs(nearest.daysTo(current)))
            nearest = candidate;
    }
    return nearest;
}
