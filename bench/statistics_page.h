#pragma once

#include <QString>

#include <algorithm>

// A statistics page of about the given size in characters: a head with the marker, the
// table with its two heading rows and one row per month (newest first), and a short tail.
// Up to 32767 months the rows have the usual five cells; beyond that the rows grow by daily
// cells, so that every size is table that the evaluation has to read, not skipped filler.
inline QString StatisticsPage(qsizetype targetChars, qsizetype months = 0)
{
    static const char* const kMonthNames[] = {"Dezember", "November", "Oktober", "September",
        "August", "Juli", "Juni", "Mai", "April", "M&auml;rz", "Februar", "Januar"};
    const QString head = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><title>Traffic-Auswertung f&uuml;r www.beispiel.de</title>"
        "</head>\n<body>\n<h1>Traffic-Auswertung</h1>\n<p>Stand: heute</p>\n"
        "<TABLE class=\"stats\" border=\"1\">\n"
        "<tr><th colspan=\"5\">Monatliche &Uuml;bersicht</th></tr>\n"
        "<tr><th>Monat</th><th>Traffic</th><th>Zugriffe</th><th>Besuche</th><th>Seiten</th></"
        "tr>\n");
    const QString tail
        = QStringLiteral("</TABLE>\n<p>Alle Angaben ohne Gew&auml;hr.</p>\n</body></html>\n");

    auto row = [&](qsizetype index, int dayCells) {
        QString text = QStringLiteral("<tr><td>%1 %2</td><td align=\"right\">%3.%4,%5 MB</td>")
                           .arg(QLatin1String(kMonthNames[index % 12]))
                           .arg(2004 - index / 12)
                           .arg(1 + index % 97)
                           .arg(index % 1000, 3, 10, QLatin1Char('0'))
                           .arg(index % 100, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("<td align=\"right\">%1</td><td align=\"right\">%2</td><td>%3</td>")
                    .arg(12345 + index)
                    .arg(678 + index)
                    .arg(910 + index);
        for (int d = 0; d < dayCells; ++d)
            text += QStringLiteral("<td>%1</td>").arg(d * 7 + index % 13);
        return text + QStringLiteral("</tr>\n");
    };

    const qsizetype rowChars = row(0, 0).size();
    const qsizetype room = std::max<qsizetype>(targetChars - head.size() - tail.size(), rowChars);
    if (months <= 0)
        months = std::clamp<qsizetype>(room / rowChars, 1, 32767);
    const qsizetype dayCellChars = QStringLiteral("<td>12</td>").size();
    const int dayCells = int(std::max<qsizetype>(room / months - rowChars, 0) / dayCellChars);

    QString page = head;
    page.reserve(targetChars + 4096);
    for (qsizetype m = 0; m < months; ++m)
        page += row(m, dayCells);
    return page + tail;
}
