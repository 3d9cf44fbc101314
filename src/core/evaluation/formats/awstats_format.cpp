/*
 * Reads traffic months from an AWStats report. A page counts as one when its head holds the
 * generator mark. Months are read only when the head names a "(yyyy-mm)" and the body holds the
 * month anchor. From that anchor the table scan feeds tags and rows to a HistoryReader. The reader
 * takes the innermost table with at least three rows and keeps months up to the reported one.
 */
#include "core/evaluation/formats/awstats_format.h"

#include "core/evaluation/formats/html_table_scan.h"
#include "core/evaluation/formats/traffic_units.h"

#include <cmath>

namespace {

using namespace page_scan;

constexpr std::string_view kGeneratorMark = "content=\"awstats";
constexpr std::string_view kMonthAnchor = "name=\"month\"";

struct ReportedMonth
{
    int year = 0;
    int month = 0; // 1 to 12
};

// Reads count decimal digits starting at page[from]; any other unit gives -1.
template <typename Unit> int Digits(const Unit* page, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (page[i] < u'0' || page[i] > u'9')
            return -1;
        value = value * 10 + int(page[i] - u'0');
    }
    return value;
}

// The first "(yyyy-mm)" of the head: the description and the title name the reported month.
template <typename Unit>
std::optional<ReportedMonth> FindReportedMonth(const Unit* page, qsizetype end)
{
    // The bound i + 9 <= end keeps all nine units of "(yyyy-mm)" inside the head.
    for (qsizetype i = 0; i + 9 <= end; ++i) {
        if (page[i] != u'(' || page[i + 5] != u'-' || page[i + 8] != u')')
            continue;
        const int year = Digits(page, i + 1, 4);
        const int month = Digits(page, i + 6, 2);
        if (year >= 0 && month >= 1 && month <= 12)
            return ReportedMonth {year, month};
    }
    return std::nullopt;
}

// The labels end in the year: "Feb 2026", "Feb<br />2026".
int LabelYear(const QString& label)
{
    if (label.size() < 4)
        return -1;
    // QChar is one UTF-16 unit, so the label's data serves as char16_t here. "Feb 2026" gives
    // 2026; a label without four final digits gives -1.
    return Digits(reinterpret_cast<const char16_t*>(label.constData()), label.size() - 4, 4);
}

template <typename Unit> class HistoryReader
{
public:
    HistoryReader(const Unit* page, PageCharset charset, ReportedMonth reported)
        : m_page(page)
        , m_charset(charset)
        , m_reported(reported)
    { }

    bool OnTag(Tag tag)
    {
        // A new table restarts the reading, so only the innermost table, the one opened last, is
        // read.
        if (tag == Tag::TableOpen) {
            m_rowCount = 0;
            m_columns = 0;
            m_innermost = true;
            m_rows.clear();
            m_pendingTotal = false;
            m_currentFound = false;
            m_monthsOfYear = 0;
        } else if (tag == Tag::TableClose) {
            // The first innermost table that closes with at least three rows (a header, one month
            // and a last row) is taken.
            if (m_innermost && m_rowCount >= 3) {
                m_found = true;
                return false;
            }
            m_innermost = false;
        }
        return true;
    }

    bool OnRow(const Row& row)
    {
        if (!m_innermost)
            return true;
        ++m_rowCount;
        // The first row only sets the column count that every later row must match.
        if (m_rowCount == 1) {
            m_columns = qsizetype(row.cells.size());
            return true;
        }
        // Every row but the last is a month; a row is known to be a month once the next one
        // has come, so the one before is read now.
        if (m_pendingTotal && !ReadMonth(m_pending))
            return Damaged();
        if (qsizetype(row.cells.size()) != m_columns || m_columns < 2)
            return Damaged();
        m_pending = row;
        m_pendingTotal = true;
        return true;
    }

    std::optional<PageEvaluation> Result()
    {
        // There is no result without a qualifying table, after a damaged row, or when the reported
        // month was never counted. The current traffic is the last month kept, which is the
        // reported one.
        if (m_damaged || !m_found || !m_currentFound)
            return std::nullopt;
        PageEvaluation result;
        result.rows = std::move(m_rows);
        result.currentTraffic = result.rows.constLast().traffic;
        return result;
    }

private:
    bool Damaged()
    {
        m_damaged = true;
        return false;
    }

    bool ReadMonth(const Row& row)
    {
        if (m_currentFound)
            return true; // a month after the reported one
        const QString label = CellText(row, row.cells[0], m_page, m_charset);
        const std::optional<double> bytes
            = SizeInBytes(CellText(row, row.cells.back(), m_page, m_charset));
        // An empty label, an unreadable size or a list already holding kMaxTrafficRows rows
        // damages the table.
        if (label.isEmpty() || !bytes || m_rows.size() == kMaxTrafficRows)
            return false;
        // A size too large for a float becomes infinite and is refused.
        const float traffic = float(*bytes / kBytesPerMegabyte);
        if (!std::isfinite(traffic))
            return false;
        m_rows.append(TrafficRow {label, traffic});
        // Months of the reported year are counted by position: reported month 3 is the third row
        // labelled with that year.
        if (LabelYear(label) == m_reported.year && ++m_monthsOfYear == m_reported.month)
            m_currentFound = true;
        return true;
    }

    const Unit* m_page;
    PageCharset m_charset;
    ReportedMonth m_reported;
    qsizetype m_rowCount = 0;
    qsizetype m_columns = 0;
    bool m_innermost = false;
    bool m_found = false;
    bool m_damaged = false;
    bool m_currentFound = false;
    int m_monthsOfYear = 0;
    Row m_pending;
    bool m_pendingTotal = false;
    TrafficRows m_rows;
};

} // namespace

bool AwstatsFormat::Recognises(const PageBody& page) const
{
    return OnUnits(page, [](const auto* units, qsizetype size) {
        const qsizetype head = HeadEnd(units, size);
        const qsizetype meta = FindFolded(units, head, 0, kGeneratorMark);
        return meta >= 0;
    });
}

std::optional<PageEvaluation> AwstatsFormat::ReadMonths(const PageBody& page) const
{
    return OnUnits(
        page, [&page](const auto* units, qsizetype size) -> std::optional<PageEvaluation> {
            const std::optional<ReportedMonth> reported
                = FindReportedMonth(units, HeadEnd(units, size));
            const qsizetype anchor = FindFolded(units, size, 0, kMonthAnchor);
            if (!reported || anchor < 0)
                return std::nullopt;
            HistoryReader reader(units, page.charset, *reported);
            ScanTables(units, size, anchor, reader);
            return reader.Result();
        });
}
