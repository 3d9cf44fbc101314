#include "core/evaluation/page_evaluation.h"

#include "core/evaluation/number_conversion.h"
#include "core/evaluation/page_decoding.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

// One pass over the page, without making the lower-cased copy, the table copy and the lists
// of tags, rows and cells that the step-by-step form needs (page_evaluation_reference.cpp).
// It gives the same result for every page; the fuzzer compares the two.
//
// The step-by-step form matches its patterns in a "working text": the page lower-cased, with
// every CR and LF removed. Here the page itself is read, with line breaks skipped and ASCII
// letters folded. Every pattern character is ASCII, and the only characters outside ASCII
// whose lower case holds an ASCII letter are U+212A (k, in no pattern) and U+0130 (i followed
// by a combining dot, which breaks any match), so a non-ASCII code unit never matches.
//
// The same scanner reads a body in its bytes where it is valid UTF-8 or Windows-1252: there
// every ASCII character is that byte and no other byte is ASCII, so the tags, line breaks and
// the marker are found at the same places, and only the cells' text is decoded.

namespace {

// A code unit of the page: char16_t for a text, unsigned char for a body's bytes.
template <typename Unit> char16_t Folded(Unit c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : char16_t(c);
}

template <typename Unit> bool IsLineBreak(Unit c)
{
    return c == u'\r' || c == u'\n';
}

// The ASCII characters the table reading stops at; with the marker still to be found, its
// first letter too.
constexpr std::array<bool, 128> StopCharacters(bool withMarker)
{
    std::array<bool, 128> stops {};
    stops['<'] = stops['>'] = stops['\r'] = stops['\n'] = stops['\t'] = true;
    stops['t'] = stops['T'] = withMarker;
    return stops;
}
constexpr std::array<bool, 128> kTableStops = StopCharacters(false);
constexpr std::array<bool, 128> kTableAndMarkerStops = StopCharacters(true);

// Lower-cases a label of its own: the ASCII letters of a month's name need no look-up in the
// Unicode tables, and the rest goes the way QString::toLower goes (in place, as the text is
// not shared). Lower-casing is per character, so doing the ASCII part first changes nothing.
QString LowerCased(QString text)
{
    char16_t* c = reinterpret_cast<char16_t*>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] >= 0x80)
            return std::move(text).toLower();
        c[i] = Folded(c[i]);
    }
    return text;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// A stretch [begin, end) of the page whose characters all belong to one cell.
struct Run
{
    qsizetype begin;
    qsizetype end;
};

// Collects the text of the table, already free of tags, and turns it into rows: a row end
// closes a row, a cell end a cell. Rows 0 and 1 are the headings; every later row that is
// closed is a month. What follows the last row end is never closed and so never read.
template <typename Unit> class RowCollector
{
public:
    RowCollector(const Unit* page, PageCharset charset)
        : m_page(page)
        , m_charset(charset)
    { }

    void Text(qsizetype begin, qsizetype end)
    {
        if (m_row < 2 || m_cell > 1 || begin == end)
            return;
        std::vector<Run>& runs = m_cell == 0 ? m_label : m_second;
        if (!runs.empty() && runs.back().end == begin)
            runs.back().end = end;
        else
            runs.push_back({begin, end});
    }

    void CellEnd()
    {
        if (m_row >= 2 && m_cell < 2)
            ++m_cell;
    }

    // False when the page cannot be evaluated after all: a month without a second cell or
    // with a traffic beyond single precision, or more months than the chart takes.
    bool RowEnd()
    {
        if (m_row >= 2) {
            if (!HasSecondCell() || m_rows.size() == kMaxTrafficRows)
                return false;
            const float traffic = Traffic();
            if (!std::isfinite(traffic))
                return false;
            m_rows.append(TrafficRow {Lowered(m_label), traffic});
            m_label.clear();
            m_second.clear();
            m_cell = 0;
        }
        ++m_row;
        return true;
    }

    TrafficRows TakeRows() { return std::move(m_rows); }

private:
    // Two cell ends make a second cell; after one cell end, the rest of the row must hold
    // more than white space.
    bool HasSecondCell()
    {
        if (m_cell >= 2)
            return true;
        if (m_cell == 0)
            return false;
        for (const Run& run : m_second) {
            for (const QChar c : RunText(run)) {
                if (!c.isSpace())
                    return true;
            }
        }
        return false;
    }

    // The text of a run; for a body's bytes decoded into a buffer that the next call reuses.
    QStringView RunText(const Run& run)
    {
        if constexpr (std::is_same_v<Unit, char16_t>) {
            return QStringView(m_page + run.begin, run.end - run.begin);
        } else {
            m_decoded = DecodePageStretch(
                m_charset, reinterpret_cast<const char*>(m_page + run.begin), run.end - run.begin);
            return m_decoded;
        }
    }

    // The runs joined and lower-cased as the whole page would be: surrogates that only meet
    // once something between them is dropped do not form a pair there, so each run is
    // lower-cased on its own where two runs would join such halves.
    // (A body's bytes decode to no lone surrogate: valid UTF-8 holds none, Windows-1252 none.)
    QString Lowered(const std::vector<Run>& runs)
    {
        if (runs.size() == 1)
            return LowerCased(RunText(runs[0]).toString());
        QString text;
        qsizetype size = 0;
        for (const Run& run : runs)
            size += run.end - run.begin;
        text.reserve(size);
        for (size_t r = 0; r < runs.size(); ++r) {
            const QStringView run = RunText(runs[r]);
            if (r > 0 && !text.isEmpty() && !run.isEmpty() && IsHighSurrogate(text.back().unicode())
                && IsLowSurrogate(run.front().unicode()))
                return LoweredRunByRun(runs);
            text.append(run);
        }
        return LowerCased(std::move(text));
    }

    // The second cell in German notation ("." groups thousands, "," separates the decimals)
    // read as a number. Not lower-cased: the number reading ignores letter case, and no
    // letter lower-cases to a digit, sign, point or blank.
    float Traffic()
    {
        m_number.resize(0); // keeps the buffer from the row before
        for (const Run& run : m_second) {
            for (const QChar c : RunText(run)) {
                if (c != u'.')
                    m_number.append(c == u',' ? QChar(u'.') : c);
            }
        }
        return ValQX(m_number);
    }

    QString LoweredRunByRun(const std::vector<Run>& runs)
    {
        QString text;
        for (const Run& run : runs)
            text += LowerCased(RunText(run).toString());
        return text;
    }

    const Unit* m_page;
    PageCharset m_charset;
    QString m_decoded;
    qsizetype m_row = 0;
    int m_cell = 0; // 0, 1, or 2 for any later cell
    std::vector<Run> m_label;
    std::vector<Run> m_second;
    QString m_number;
    TrafficRows m_rows;
};

template <typename Unit> class PageScanner
{
public:
    PageScanner(const Unit* page, qsizetype size, PageCharset charset)
        : m_page(page)
        , m_size(size)
        , m_rows(m_page, charset)
    { }

    std::optional<PageEvaluation> Evaluate()
    {
        const qsizetype start = FindTableStart();
        if (start < 0 || !ReadTable(start))
            return std::nullopt;
        if (!m_marker)
            FindMarker(m_position);
        if (!m_marker)
            return std::nullopt;

        PageEvaluation result;
        result.rows = m_rows.TakeRows();
        if (result.rows.isEmpty())
            return std::nullopt;
        // The page lists the newest month first; the chart wants the oldest first.
        std::reverse(result.rows.begin(), result.rows.end());
        result.currentTraffic = result.rows.constLast().traffic;
        return result;
    }

private:
    enum class Separator { None, Row, Cell, TableEnd };

    // Whether the working text goes on with the pattern at page index from; end is then
    // the page index just after it.
    bool Continues(qsizetype from, std::string_view pattern, qsizetype* end = nullptr) const
    {
        qsizetype i = from;
        for (const char expected : pattern) {
            while (i < m_size && IsLineBreak(m_page[i]))
                ++i;
            if (i == m_size || Folded(m_page[i]) != char16_t(expected))
                return false;
            ++i;
        }
        if (end)
            *end = i;
        return true;
    }

    void CheckMarker(qsizetype i)
    {
        if (!m_marker && Folded(m_page[i]) == u't' && Continues(i + 1, "raffic-auswertung"))
            m_marker = true;
    }

    void FindMarker(qsizetype from)
    {
        for (qsizetype i = from; i < m_size && !m_marker; ++i)
            CheckMarker(i);
    }

    // The page index of the first "<table", or -1 when there is none or a "</table" comes
    // first (the table text is empty then).
    qsizetype FindTableStart()
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            if (m_page[i] == u'<') {
                if (Continues(i + 1, "table"))
                    return i;
                if (Continues(i + 1, "/table"))
                    return -1;
            } else {
                CheckMarker(i);
            }
        }
        return -1;
    }

    // What the "<" at page index i starts: the table's end ("</table"), a row end, a cell end,
    // or none of them; end is then the index just after it. All four begin with "/t", which
    // is read once: most tags of a table fail at their first letter.
    Separator TagAt(qsizetype i, qsizetype* end) const
    {
        // Without a line break in the four characters after the "<" (the usual page), they
        // are read straight away; only a table end is left to the general reading.
        if (i + 4 < m_size) {
            const Unit* tag = m_page + i + 1;
            if (!IsLineBreak(tag[0]) && !IsLineBreak(tag[1]) && !IsLineBreak(tag[2])
                && !IsLineBreak(tag[3])) {
                if (tag[0] != u'/' || Folded(tag[1]) != u't')
                    return Separator::None;
                const char16_t third = Folded(tag[2]);
                if (third != u'a') {
                    if (tag[3] != u'>')
                        return Separator::None;
                    *end = i + 5;
                    if (third == u'r')
                        return Separator::Row;
                    return third == u'h' || third == u'd' ? Separator::Cell : Separator::None;
                }
            }
        }
        qsizetype rest = i + 1;
        if (!Continues(i + 1, "/t", &rest))
            return Separator::None;
        if (Continues(rest, "able", end))
            return Separator::TableEnd;
        if (Continues(rest, "r>", end))
            return Separator::Row;
        if (Continues(rest, "h>", end) || Continues(rest, "d>", end))
            return Separator::Cell;
        return Separator::None;
    }

    // A row or cell end at the "<" at page index i; end is then the index just after it.
    Separator SeparatorAt(qsizetype i, qsizetype* end) const
    {
        const Separator tag = TagAt(i, end);
        return tag == Separator::TableEnd ? Separator::None : tag;
    }

    bool Emit(Separator separator)
    {
        if (separator == Separator::Row)
            return m_rows.RowEnd();
        m_rows.CellEnd();
        return true;
    }

    // A piece that met no ">" before the next tag is text as a whole (the tag splitting
    // keeps it); it can hold no "<" but those of row and cell ends.
    bool Replay(qsizetype begin, qsizetype end)
    {
        qsizetype runBegin = begin;
        for (qsizetype i = begin; i < end; ++i) {
            const Unit c = m_page[i];
            if (!IsLineBreak(c) && c != u'<' && c != u'\t')
                continue;
            m_rows.Text(runBegin, i);
            if (c == u'\t') {
                m_rows.CellEnd();
            } else if (c == u'<') {
                qsizetype separatorEnd = i + 1;
                if (!Emit(SeparatorAt(i, &separatorEnd)))
                    return false;
                i = separatorEnd - 1;
            }
            runBegin = i + 1;
        }
        m_rows.Text(runBegin, end);
        return true;
    }

    // Reads the table from its "<table" up to the first "</table". The tag splitting cuts the
    // table at every "<" into pieces; in a piece, what lies before the first ">" is the tag,
    // what lies between the first and a second ">" the text, and the rest is dropped.
    bool ReadTable(qsizetype start)
    {
        enum class Piece { BeforeClose, Text, Dropped };
        Piece piece = Piece::BeforeClose;
        qsizetype pieceBegin = start + 1;
        qsizetype runBegin = 0;
        for (qsizetype i = start + 1; i < m_size; ++i) {
            // Most characters only go on a run of tag or text.
            const std::array<bool, 128>& stops = m_marker ? kTableStops : kTableAndMarkerStops;
            while (i < m_size && (m_page[i] >= 128 || !stops[m_page[i]]))
                ++i;
            if (i == m_size)
                break;
            const Unit c = m_page[i];
            if (c == u't' || c == u'T') {
                CheckMarker(i);
                continue;
            }
            if (piece == Piece::Text)
                m_rows.Text(runBegin, i);
            runBegin = i + 1;
            if (c == u'\t') {
                // A tab of the page's own separates cells just as a cell end does.
                if (piece == Piece::Text)
                    m_rows.CellEnd();
            } else if (c == u'>') {
                piece = piece == Piece::BeforeClose ? Piece::Text : Piece::Dropped;
            } else if (c == u'<') {
                qsizetype end = i + 1;
                const Separator separator = TagAt(i, &end);
                if (separator == Separator::TableEnd) {
                    m_position = end;
                    return piece != Piece::BeforeClose || Replay(pieceBegin, i);
                }
                if (separator != Separator::None) {
                    if (piece == Piece::Text && !Emit(separator))
                        return false;
                    i = end - 1;
                    runBegin = end;
                    continue;
                }
                if (piece == Piece::BeforeClose && !Replay(pieceBegin, i))
                    return false;
                piece = Piece::BeforeClose;
                pieceBegin = i + 1;
            }
        }
        return false; // no "</table"
    }

    const Unit* m_page;
    qsizetype m_size;
    RowCollector<Unit> m_rows;
    bool m_marker = false;
    qsizetype m_position = 0;
};

} // namespace

std::optional<PageEvaluation> EvaluateStatisticsPage(const QString& page)
{
    return PageScanner<char16_t>(
        reinterpret_cast<const char16_t*>(page.constData()), page.size(), PageCharset::Other)
        .Evaluate();
}

std::optional<PageEvaluation> EvaluateStatisticsPageBytes(
    const QByteArray& body, PageCharset charset)
{
    return PageScanner<unsigned char>(
        reinterpret_cast<const unsigned char*>(body.constData()), body.size(), charset)
        .Evaluate();
}
