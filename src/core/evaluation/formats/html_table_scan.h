#pragma once

#include "core/evaluation/page_body.h"

#include <QString>
#include <QStringView>

#include <cstring>
#include <string_view>
#include <vector>

// The reading that the formats of generated statistics pages share: one pass over the page's
// code units (char16_t for a text, unsigned char for a body in UTF-8 or Windows-1252, where
// every ASCII character is its own byte), tags told apart by their names, the text between them
// kept as stretches of the page and decoded only for the cells that are used.

namespace page_scan {

template <typename Unit> char16_t Folded(Unit c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : char16_t(c);
}

// Whether the page goes on at from with pattern (ASCII, lower case), in any letter case.
template <typename Unit>
bool ContinuesWith(const Unit* page, qsizetype size, qsizetype from, std::string_view pattern)
{
    if (from < 0 || size - from < qsizetype(pattern.size()))
        return false;
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (Folded(page[from + qsizetype(k)]) != char16_t(pattern[k]))
            return false;
    }
    return true;
}

// The first index at or after from where pattern starts, before end; -1 when there is none.
template <typename Unit>
qsizetype FindFolded(const Unit* page, qsizetype end, qsizetype from, std::string_view pattern)
{
    const char16_t first = char16_t(pattern.front());
    for (qsizetype i = from; i < end; ++i) {
        if (Folded(page[i]) == first && ContinuesWith(page, end, i, pattern))
            return i;
    }
    return -1;
}

// Where the page's head ends for the formats' recognition: at its first "<body" or "<table",
// so that a page of another format is not searched through.
template <typename Unit> qsizetype HeadEnd(const Unit* page, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (page[i] == u'<'
            && (ContinuesWith(page, size, i + 1, "body")
                || ContinuesWith(page, size, i + 1, "table")))
            return i;
    }
    return size;
}

// A stretch [begin, end) of the page's text; begin < 0 stands for a line break tag.
struct Run
{
    qsizetype begin;
    qsizetype end;
};

struct Cell
{
    bool heading = false; // <th>
    bool open = false; // its end not reached yet
    qsizetype firstRun = 0;
    qsizetype endRun = 0;
};

// One table row: its cells, and the text stretches they point into.
struct Row
{
    std::vector<Run> runs;
    std::vector<Cell> cells;

    void Clear()
    {
        runs.clear();
        cells.clear();
    }
    bool HasHeading() const
    {
        for (const Cell& cell : cells) {
            if (cell.heading)
                return true;
        }
        return false;
    }
};

enum class Tag {
    Other,
    TableOpen,
    TableClose,
    RowOpen,
    RowClose,
    CellOpen,
    HeadingOpen,
    CellClose,
    LineBreak
};

// Calls handler.OnTag(tag) for each tag of a table and handler.OnRow(row) for each row closed,
// from page index from on, until a handler returns false or the page ends. The text of cells
// goes into the row; a row that is not closed is never reported.
template <typename Unit, typename Handler>
void ScanTables(const Unit* page, qsizetype size, qsizetype from, Handler& handler)
{
    Row row;
    bool inCell = false;
    qsizetype i = from;
    while (i < size) {
        // The next "<": for bytes, memchr does the searching.
        qsizetype open = -1;
        if constexpr (sizeof(Unit) == 1) {
            const void* hit = std::memchr(page + i, '<', size_t(size - i));
            open = hit ? static_cast<const Unit*>(hit) - page : -1;
        } else {
            for (qsizetype k = i; k < size; ++k) {
                if (page[k] == u'<') {
                    open = k;
                    break;
                }
            }
        }
        const qsizetype textEnd = open < 0 ? size : open;
        if (inCell && textEnd > i)
            row.runs.push_back({i, textEnd});
        if (open < 0)
            return;
        if (ContinuesWith(page, size, open + 1, "!--")) {
            const qsizetype close = FindFolded(page, size, open + 4, "-->");
            if (close < 0)
                return;
            i = close + 3;
            continue;
        }
        qsizetype k = open + 1;
        const bool closing = k < size && page[k] == u'/';
        if (closing)
            ++k;
        const qsizetype nameBegin = k;
        while (k < size
            && ((page[k] >= u'a' && page[k] <= u'z') || (page[k] >= u'A' && page[k] <= u'Z')))
            ++k;
        const qsizetype nameLength = k - nameBegin;
        while (k < size && page[k] != u'>')
            ++k;
        if (k == size)
            return; // a tag cut off: the page ends inside it
        i = k + 1;

        auto named = [&](std::string_view name) {
            return nameLength == qsizetype(name.size())
                && ContinuesWith(page, size, nameBegin, name);
        };
        Tag tag = Tag::Other;
        if (named("table"))
            tag = closing ? Tag::TableClose : Tag::TableOpen;
        else if (named("tr"))
            tag = closing ? Tag::RowClose : Tag::RowOpen;
        else if (named("td"))
            tag = closing ? Tag::CellClose : Tag::CellOpen;
        else if (named("th"))
            tag = closing ? Tag::CellClose : Tag::HeadingOpen;
        else if (named("br") && !closing)
            tag = Tag::LineBreak;

        if (tag == Tag::Other)
            continue;
        // A cell not closed ends where the next one opens or its row closes, as browsers read it.
        if (tag != Tag::LineBreak && !row.cells.empty() && row.cells.back().open) {
            row.cells.back().endRun = qsizetype(row.runs.size());
            row.cells.back().open = false;
        }
        switch (tag) {
        case Tag::TableOpen:
        case Tag::TableClose:
        case Tag::RowOpen:
            row.Clear();
            inCell = false;
            break;
        case Tag::CellOpen:
        case Tag::HeadingOpen:
            row.cells.push_back({tag == Tag::HeadingOpen, true, qsizetype(row.runs.size()), 0});
            inCell = true;
            break;
        case Tag::CellClose:
            inCell = false;
            break;
        case Tag::LineBreak:
            if (inCell)
                row.runs.push_back({-1, -1});
            break;
        case Tag::RowClose:
            if (!handler.OnRow(row))
                return;
            row.Clear();
            inCell = false;
            continue;
        case Tag::Other:
            break;
        }
        if (!handler.OnTag(tag))
            return;
    }
}

// The cell's text as the page writes it: decoded, character entities resolved, a line break
// tag and every run of white space made one blank, none at either end.
QString CellText(const Row& row, const Cell& cell, const char16_t* page, PageCharset charset);
QString CellText(const Row& row, const Cell& cell, const unsigned char* page, PageCharset charset);

// Calls read(units, size) on the page's code units: its bytes, or its decoded text.
template <typename Read> auto OnUnits(const PageBody& body, Read read)
{
    if (body.charset == PageCharset::Other)
        return read(reinterpret_cast<const char16_t*>(body.text.constData()), body.text.size());
    return read(reinterpret_cast<const unsigned char*>(body.bytes.constData()), body.bytes.size());
}

} // namespace page_scan
