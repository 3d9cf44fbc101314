#include "core/evaluation/page_evaluation_reference.h"

#include "core/evaluation/html_split.h"
#include "core/evaluation/number_conversion.h"

#include <cmath>

namespace {

const QLatin1Char kRowSeparator('\r');
const QLatin1Char kCellSeparator('\t');

// The table text with rows and cells turned into separators and every tag removed.
QString TableText(const QString& lowered)
{
    const qsizetype start = lowered.indexOf(QLatin1String("<table"));
    const qsizetype end = lowered.indexOf(QLatin1String("</table"));
    QString table = end > start ? lowered.mid(start, end - start) : QString();
    table.replace(QLatin1String("</tr>"), QString(kRowSeparator));
    table.replace(QLatin1String("</th>"), QString(kCellSeparator));
    table.replace(QLatin1String("</td>"), QString(kCellSeparator));

    QStringList tags;
    QStringList texts;
    SplitUnsplitHtmlString(table, tags, texts, HtmlSplitMode::Split);
    return texts.join(QString());
}

// Every cell end leaves a tab, so the last piece is what follows the last cell end. A second
// cell is there when two cells were closed, or when an unclosed one still holds text.
bool HasSecondCell(const QStringList& cells)
{
    return cells.size() > 2 || (cells.size() == 2 && !cells[1].trimmed().isEmpty());
}

float TrafficFromCell(QString cell)
{
    // German notation: "." groups thousands, "," separates the decimals.
    cell.remove(QLatin1Char('.'));
    cell.replace(QLatin1Char(','), QLatin1Char('.'));
    return ValQX(cell);
}

} // namespace

std::optional<PageEvaluation> EvaluateStatisticsPageReference(const QString& page)
{
    QString lowered = page.toLower();
    lowered.remove(QLatin1Char('\n'));
    lowered.remove(QLatin1Char('\r'));
    if (!lowered.contains(QLatin1String("<table")) || !lowered.contains(QLatin1String("</table"))
        || !lowered.contains(QLatin1String("traffic-auswertung")))
        return std::nullopt;

    const QStringList pieces = TableText(lowered).split(kRowSeparator);
    // Pieces 0 and 1 are the headings, the last one is what follows the last row end.
    const qsizetype dataRows = pieces.size() - 3;
    if (dataRows < 1 || dataRows > kMaxTrafficRows)
        return std::nullopt;

    PageEvaluation result;
    result.rows.reserve(dataRows);
    for (qsizetype i = pieces.size() - 2; i >= 2; --i) {
        const QStringList cells = pieces[i].split(kCellSeparator);
        if (!HasSecondCell(cells))
            return std::nullopt;
        const float traffic = TrafficFromCell(cells[1]);
        if (!std::isfinite(traffic))
            return std::nullopt;
        result.rows.append(TrafficRow {cells[0], traffic});
    }
    result.currentTraffic = result.rows.constLast().traffic;
    return result;
}
