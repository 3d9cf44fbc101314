/*
 * Keeps one static instance of each format and tries them on a page in the list's order. The first
 * format that recognises the page decides alone, so a page it cannot read is never handed to a
 * later format. The original format comes last and recognises every page, so its failure leaves
 * damagedFormat empty.
 */
#include "core/evaluation/formats/format_list.h"

#include "core/evaluation/formats/awstats_format.h"
#include "core/evaluation/formats/original_format.h"
#include "core/evaluation/formats/webalizer_format.h"

#include <QStringList>

#include <algorithm>

const QList<const StatisticsFormat*>& StatisticsFormats()
{
    static const WebalizerFormat webalizer;
    static const AwstatsFormat awstats;
    static const OriginalFormat original;
    static const QList<const StatisticsFormat*> formats {&webalizer, &awstats, &original};
    return formats;
}

FormatReading ReadStatisticsPage(const PageBody& page)
{
    FormatReading reading;
    for (const StatisticsFormat* format : StatisticsFormats()) {
        if (!format->Recognises(page))
            continue;
        reading.evaluation = format->ReadMonths(page);
        if (!reading.evaluation && format != StatisticsFormats().constLast())
            reading.damagedFormat = format->Name();
        return reading;
    }
    return reading;
}

QString FormatsTried()
{
    QStringList names;
    for (const StatisticsFormat* format : StatisticsFormats())
        names.append(format->Name());
    // Moves the last name to the front, so "Webalizer, AWStats, Traffic-Auswertung" becomes
    // "Traffic-Auswertung, Webalizer, AWStats".
    std::rotate(names.begin(), names.end() - 1, names.end()); // the original first
    return names.join(QStringLiteral(", "));
}
