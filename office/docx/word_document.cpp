/*
 * Implements the in-memory document model that the automation layer edits. A body is a list of
 * blocks; a block is a paragraph or a table. A paragraph holds runs, a cell holds paragraphs, and
 * a row holds cells with widths in twips. Paragraph positions count characters, and each non-text
 * run counts as one. CutAt turns a character offset into a run boundary, and InsertRun, SplitAt
 * and Append build on it, re-merging neighbouring runs of equal format. Tables store no column
 * grid: Grid and GridSpans derive it from every row's cell edges. Vertical merges are
 * Restart/Continue flags found by a cell's left x. SplitCell and MergeCells check their input
 * before changing anything, so a failure leaves the table as it was.
 */
#include "office/docx/word_document.h"

#include <algorithm>
#include <set>

#include "platform/utf8_text.h"

namespace kpx {
namespace {

// The byte index of character n of text (clamped to its end).
std::size_t ByteOfChar(std::string_view text, int n) {
    // Each DecodeUtf8 call is relied on to move i past one whole character; for "aéb" and n = 2
    // the result is 3, because é takes two bytes.
    std::size_t i = 0;
    for (int k = 0; k < n && i < text.size(); ++k)
        DecodeUtf8(text, i);
    return i;
}

// Edges of `parts` equal shares of [left, left + width): exact, so equal splits line up.
std::vector<int> ShareWidths(int width, int parts) {
    // Edge i is width*i/parts rounded down, and each share is the gap between consecutive edges,
    // so the shares always sum to width. For 100 in 3 parts the edges are 0, 33, 66, 100, giving
    // 33, 33, 34. The long long product keeps width*(i+1) from overflowing. A parts value of 0 or
    // less returns no widths.
    std::vector<int> widths;
    for (int i = 0; i < parts; ++i)
        widths.push_back(static_cast<int>(static_cast<long long>(width) * (i + 1) / parts -
                                          static_cast<long long>(width) * i / parts));
    return widths;
}

// Copies only alignment and mark, with no runs: the paragraph format a new empty paragraph
// inherits.
WordParagraph EmptyLike(const WordParagraph& format) {
    WordParagraph p;
    p.alignment = format.alignment;
    p.mark = format.mark;
    return p;
}

// A new cell always starts with one empty paragraph. WordCell::Length and Empty rely on at least
// one paragraph being present.
WordCell NewCell(WordDocument& doc, int width, const WordParagraph& format) {
    WordCell cell;
    cell.id = doc.NewId();
    cell.width = width;
    cell.paragraphs = {EmptyLike(format)};
    return cell;
}

} // namespace

int WordRun::Length() const {
    // A non-text run, such as a picture or a break, counts as one character, so offsets step over
    // it as a single unit.
    return kind == Kind::Text ? static_cast<int>(CountCodePoints(text)) : 1;
}

int WordParagraph::Length() const {
    int n = 0;
    for (const WordRun& run : runs)
        n += run.Length();
    return n;
}

// Skips non-text runs, so the text can be shorter than Length() counts.
std::string WordParagraph::Text() const {
    std::string text;
    for (const WordRun& run : runs)
        if (run.kind == WordRun::Kind::Text)
            text += run.text;
    return text;
}

void WordParagraph::InsertText(int offset, std::string_view text, const WordRunFormat& format) {
    // Empty text is ignored, so no empty run is ever created.
    if (text.empty())
        return;
    WordRun run;
    run.text = std::string(text);
    run.format = format;
    InsertRun(offset, std::move(run));
}

// Returns the index of the first run that starts at or after offset, splitting a text run whose
// interior contains offset. For runs "abc" and "de" with offset 4, the loop stops at "de" with
// before = 3. That run is cut into "d" and "e", and the result is 2. An offset on a run boundary
// splits nothing. A non-text run has length 1, so an offset can never fall inside one.
std::size_t WordParagraph::CutAt(int offset) {
    offset = std::clamp(offset, 0, Length());
    std::size_t at = 0;
    int before = 0;
    while (at < runs.size() && before + runs[at].Length() <= offset) {
        before += runs[at].Length();
        ++at;
    }
    if (at < runs.size() && before < offset) { // inside a text run
        WordRun& cut = runs[at];
        const std::size_t byte = ByteOfChar(cut.text, offset - before);
        // The tail is a copy of the run, so both halves keep the same format.
        WordRun tail = cut;
        tail.text = cut.text.substr(byte);
        cut.text.resize(byte);
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
        ++at;
    }
    return at;
}

void WordParagraph::InsertRun(int offset, WordRun run) {
    const std::size_t at = CutAt(offset);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at), std::move(run));
    // Neighbouring texts of one format become one run again.
    for (std::size_t i = at > 0 ? at - 1 : 0; i + 1 < runs.size() && i <= at;) {
        WordRun& left = runs[i];
        WordRun& right = runs[i + 1];
        if (left.kind == WordRun::Kind::Text && right.kind == WordRun::Kind::Text &&
            left.format == right.format) {
            left.text += right.text;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
}

// Moves every run from offset onward into a new paragraph with the same alignment and mark. Offset
// 0 moves all runs and leaves this paragraph empty.
WordParagraph WordParagraph::SplitAt(int offset) {
    WordParagraph tail = EmptyLike(*this);
    const std::size_t at = CutAt(offset);
    tail.runs.assign(std::make_move_iterator(runs.begin() + static_cast<std::ptrdiff_t>(at)),
                     std::make_move_iterator(runs.end()));
    runs.resize(at);
    return tail;
}

// Each run goes through InsertRun at the end, so the first one merges with this paragraph's last
// run when the formats match.
void WordParagraph::Append(WordParagraph&& other) {
    for (WordRun& run : other.runs)
        InsertRun(Length(), std::move(run));
}

int WordCell::Length() const {
    // Paragraphs are counted one separator apart, matching the '\n' in Text. Two paragraphs of 3
    // and 2 characters give 1 + 5 = 6.
    int n = static_cast<int>(paragraphs.size()) - 1;
    for (const WordParagraph& p : paragraphs)
        n += p.Length();
    return n;
}

std::string WordCell::Text() const {
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += paragraphs[i].Text();
    }
    return text;
}

bool WordCell::Empty() const {
    // True only for exactly one paragraph that is itself empty.
    return paragraphs.size() == 1 && paragraphs[0].Empty();
}

// The sum of the widths of the cells before index cell. Passing cells.size() gives the row's right
// edge, and larger indexes are clamped to it.
int WordRow::Left(std::size_t cell) const {
    int x = 0;
    for (std::size_t i = 0; i < cell && i < cells.size(); ++i)
        x += cells[i].width;
    return x;
}

// Cells are half-open, so an x on a boundary belongs to the cell on its right. An x past the row's
// end, or below 0, gives -1.
int WordRow::CellAt(int x) const {
    int left = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (x >= left && x < left + cells[i].width)
            return static_cast<int>(i);
        left += cells[i].width;
    }
    return -1;
}

// The column grid is the sorted union of every row's cell edges, plus 0, turned into gaps. Rows
// [100, 100] and [50, 150] give edges 0, 50, 100, 200 and so columns 50, 50, 100. A row shorter
// than the others covers only part of the grid.
std::vector<int> WordTable::Grid() const {
    std::set<int> edges{0};
    for (const WordRow& row : rows)
        for (std::size_t i = 1; i <= row.cells.size(); ++i)
            edges.insert(row.Left(i));
    std::vector<int> grid;
    int previous = 0;
    for (int edge : edges) {
        if (edge > previous)
            grid.push_back(edge - previous);
        previous = edge;
    }
    return grid;
}

// Every cell edge is itself a grid edge, so lower_bound finds both of a cell's edges exactly and
// their distance is its column span. In the example above, the second row's cells span 1 and 2
// columns.
std::vector<std::vector<int>> WordTable::GridSpans() const {
    std::vector<int> edges{0};
    for (int w : Grid())
        edges.push_back(edges.back() + w);
    std::vector<std::vector<int>> spans;
    for (const WordRow& row : rows) {
        std::vector<int>& out = spans.emplace_back();
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            auto first = std::lower_bound(edges.begin(), edges.end(), row.Left(i));
            auto last = std::lower_bound(edges.begin(), edges.end(), row.Left(i + 1));
            out.push_back(static_cast<int>(last - first));
        }
    }
    return spans;
}

// Walks up while the cell at the same left x is a Continue and returns the first row that is not
// one. That row is the merge's top, or the given row when the cell is not merged. Row 0 is
// returned without checking its flag.
int WordTable::MergeTop(std::size_t row, std::size_t cell) const {
    const int x = rows[row].Left(cell);
    int r = static_cast<int>(row);
    while (r > 0) {
        const WordRow& here = rows[static_cast<std::size_t>(r)];
        const int c = here.CellAt(x);
        if (c < 0 || here.cells[static_cast<std::size_t>(c)].vmerge != VerticalMerge::Continue)
            break;
        --r;
    }
    return r;
}

// A cell with no vertical merge is its own bottom. Otherwise the walk goes down while the cell at
// the same left x is a Continue, and returns the last such row.
int WordTable::MergeBottom(std::size_t row, std::size_t cell) const {
    const int x = rows[row].Left(cell);
    const WordCell& start = rows[row].cells[cell];
    if (start.vmerge == VerticalMerge::None)
        return static_cast<int>(row);
    std::size_t r = row + 1;
    for (; r < rows.size(); ++r) {
        const int c = rows[r].CellAt(x);
        if (c < 0 || rows[r].cells[static_cast<std::size_t>(c)].vmerge != VerticalMerge::Continue)
            break;
    }
    return static_cast<int>(r) - 1;
}

WordDocument::WordDocument() {
    // A new body holds exactly one empty paragraph block.
    body.emplace_back(WordParagraph{});
}

// Linear search of the top-level blocks; nullptr when no table there has that id.
WordTable* WordDocument::FindTable(int id) {
    for (WordBlock& block : body)
        if (auto* table = std::get_if<WordTable>(&block); table && table->id == id)
            return table;
    return nullptr;
}

int WordDocument::BlockOfTable(int id) const {
    for (std::size_t i = 0; i < body.size(); ++i)
        if (auto* table = std::get_if<WordTable>(&body[i]); table && table->id == id)
            return static_cast<int>(i);
    return -1;
}

// m_cellHint[cellId] holds row*64 + cell + 1, where 0 means no hint. Splits and merges shift
// cells, so a hint is used only if the cell at that place still has the id. Otherwise a full scan
// finds the cell and stores a fresh hint. The row and cell out-parameters may be null.
WordCell* WordDocument::FindCell(int tableId, int cellId, int* row, int* cell) {
    WordTable* table = FindTable(tableId);
    if (table == nullptr)
        return nullptr;
    // Writers fill a table cell after cell: the place found last time mostly still holds.
    if (cellId >= 0 && static_cast<std::size_t>(cellId) < m_cellHint.size() &&
        m_cellHint[static_cast<std::size_t>(cellId)] != 0) {
        const std::uint32_t hint = m_cellHint[static_cast<std::size_t>(cellId)] - 1;
        // A stored 132 gives hint 131, so row 131/64 = 2 and cell 131%64 = 3.
        const std::size_t r = hint / 64;
        const std::size_t c = hint % 64;
        if (r < table->rows.size() && c < table->rows[r].cells.size() &&
            table->rows[r].cells[c].id == cellId) {
            if (row)
                *row = static_cast<int>(r);
            if (cell)
                *cell = static_cast<int>(c);
            return &table->rows[r].cells[c];
        }
    }
    for (std::size_t r = 0; r < table->rows.size(); ++r)
        for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c)
            if (table->rows[r].cells[c].id == cellId) {
                NoteCell(cellId, r, c);
                if (row)
                    *row = static_cast<int>(r);
                if (cell)
                    *cell = static_cast<int>(c);
                return &table->rows[r].cells[c];
            }
    return nullptr;
}

// A section ends at the first paragraph at or after block whose endsSection is set, and that
// paragraph holds the flag. Past the last such paragraph, the document-level landscape flag
// applies. The flag comes back as a reference, so callers can set it.
bool& WordDocument::SectionLandscape(std::size_t block) {
    for (std::size_t i = block; i < body.size(); ++i)
        if (auto* p = std::get_if<WordParagraph>(&body[i]); p && p->endsSection)
            return p->sectionLandscape;
    return landscape;
}

void WordDocument::NoteCell(int cellId, std::size_t row, std::size_t cell) {
    // A cell at column 64 or beyond cannot be encoded, so it is never cached and FindCell always
    // scans for it.
    if (cellId < 0 || cell >= 64)
        return;
    const auto id = static_cast<std::size_t>(cellId);
    if (id >= m_cellHint.size())
        m_cellHint.resize(std::max(id + 1, m_cellHint.size() * 2), 0);
    m_cellHint[id] = static_cast<std::uint32_t>(row * 64 + cell + 1);
}

WordTable& WordDocument::InsertTable(std::size_t before, int numRows, int numColumns,
                                     const WordParagraph& cellFormat) {
    WordTable table;
    table.id = NewId();
    // A position past the end appends the table. The block at before is the one that follows the
    // table, so its section decides between the portrait and the landscape text width.
    before = std::min(before, body.size());
    // Across the text width of its section's page.
    const std::vector<int> widths = ShareWidths(
        SectionLandscape(before) ? kLandscapeTextWidthTwips : kTextWidthTwips, numColumns);
    // A numRows value of 0 or less gives a table with no rows.
    table.rows.reserve(static_cast<std::size_t>(std::max(numRows, 0)));
    for (int r = 0; r < numRows; ++r) {
        WordRow& row = table.rows.emplace_back();
        row.cells.reserve(widths.size());
        for (int w : widths)
            row.cells.push_back(NewCell(*this, w, cellFormat));
    }
    auto it = body.insert(body.begin() + static_cast<std::ptrdiff_t>(before), std::move(table));
    return std::get<WordTable>(*it);
}

bool WordDocument::SplitCell(WordTable& table, std::size_t row, std::size_t cell, int numRows,
                             int numColumns, std::string& error) {
    // Rejected counts return before anything changes.
    if (numRows < 1 || numColumns < 1 || numRows > 63 || numColumns > 63) {
        error = "Cell.Split: row and column counts must be 1 to 63";
        return false;
    }
    WordRow& source = table.rows[row];
    WordCell& target = source.cells[cell];
    if (numRows > 1 && target.vmerge != VerticalMerge::None) {
        error = "Cell.Split: a vertically merged cell cannot be split into rows";
        return false;
    }
    const std::vector<int> widths = ShareWidths(target.width, numColumns);
    // A cell narrower than the number of columns would get a zero-width part: width 2 split 3 ways
    // gives 0, 1, 1.
    if (std::find(widths.begin(), widths.end(), 0) != widths.end()) {
        error = "Cell.Split: the cell is too narrow";
        return false;
    }
    const WordParagraph format = EmptyLike(target.paragraphs.back());
    // A copy, because target refers into source.cells, and the erase further down invalidates that
    // reference.
    const WordCell original = target;

    auto rowOfSplit = [&](bool first) {
        std::vector<WordCell> cells;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            WordCell c = NewCell(*this, widths[i], format);
            c.verticalAlignment = original.verticalAlignment;
            if (first && i == 0) {
                c.id = original.id; // the text and the handle stay with the first cell
                c.paragraphs = original.paragraphs;
            }
            cells.push_back(std::move(c));
        }
        return cells;
    };

    std::vector<WordRow> added;
    // In each added row, the split cell's place gets fresh cells. Every other cell of the source
    // row gets a Continue cell of the same width, so it extends down over the new rows.
    for (int r = 1; r < numRows; ++r) {
        WordRow extra;
        extra.heading = source.heading;
        extra.height = source.height;
        extra.heightRule = source.heightRule;
        for (std::size_t c = 0; c < source.cells.size(); ++c) {
            if (c == cell) {
                std::vector<WordCell> parts = rowOfSplit(false);
                extra.cells.insert(extra.cells.end(), parts.begin(), parts.end());
            } else {
                WordCell covered = NewCell(*this, source.cells[c].width, format);
                covered.vmerge = VerticalMerge::Continue;
                covered.verticalAlignment = source.cells[c].verticalAlignment;
                extra.cells.push_back(std::move(covered));
            }
        }
        added.push_back(std::move(extra));
    }
    // Cells that were not merged become the top of the new merge. A cell that already had Restart
    // or Continue keeps it, and its existing merge simply grows.
    if (numRows > 1)
        for (std::size_t c = 0; c < source.cells.size(); ++c)
            if (c != cell && source.cells[c].vmerge == VerticalMerge::None)
                source.cells[c].vmerge = VerticalMerge::Restart;
    std::vector<WordCell> parts = rowOfSplit(true);
    source.cells.erase(source.cells.begin() + static_cast<std::ptrdiff_t>(cell));
    source.cells.insert(source.cells.begin() + static_cast<std::ptrdiff_t>(cell), parts.begin(),
                        parts.end());
    // The added rows go directly below the source row, inside any merges that pass through it.
    table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(row) + 1, added.begin(),
                      added.end());
    return true;
}

// x0 and x1 give the horizontal stretch in twips, over rows row0 to row1. A first pass checks
// every row before any change. Each cell overlapping [x0, x1) must lie fully inside it and must
// not be vertically merged. Together those cells must start exactly at x0 and end exactly at x1.
// mergedCell must not be null.
bool WordDocument::MergeCells(WordTable& table, std::size_t row0, std::size_t row1, int x0, int x1,
                              int* mergedCell, std::string& error) {
    struct Span {
        std::size_t first = 0, count = 0;
    };
    std::vector<Span> spans;
    for (std::size_t r = row0; r <= row1; ++r) {
        const WordRow& row = table.rows[r];
        Span span;
        bool found = false;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const int left = row.Left(c), right = row.Left(c + 1);
            if (right <= x0 || left >= x1)
                continue;
            if (left < x0 || right > x1 || row.cells[c].vmerge != VerticalMerge::None) {
                error = "Cells.Merge: the selected cells do not form a rectangle";
                return false;
            }
            if (!found)
                span.first = c;
            found = true;
            ++span.count;
        }
        if (!found || row.Left(span.first) != x0 || row.Left(span.first + span.count) != x1) {
            error = "Cells.Merge: the selected cells do not form a rectangle";
            return false;
        }
        spans.push_back(span);
    }
    // Joins the texts of cells into the first of them, each non-empty one a paragraph.
    auto join = [](std::vector<WordParagraph>& into, std::vector<WordParagraph>&& more) {
        for (WordParagraph& p : more) {
            if (p.Empty())
                continue;
            if (into.size() == 1 && into[0].Empty())
                into[0] = std::move(p);
            else
                into.push_back(std::move(p));
        }
    };
    for (std::size_t r = row0; r <= row1; ++r) {
        WordRow& row = table.rows[r];
        const Span span = spans[r - row0];
        WordCell& first = row.cells[span.first];
        // The first cell takes the widths of the others, so the row's total width and the cells to
        // its right stay where they were.
        for (std::size_t c = span.first + 1; c < span.first + span.count; ++c) {
            first.width += row.cells[c].width;
            join(first.paragraphs, std::move(row.cells[c].paragraphs));
        }
        row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(span.first) + 1,
                        row.cells.begin() + static_cast<std::ptrdiff_t>(span.first + span.count));
    }
    // Over several rows, the top cell becomes Restart and those below become Continue. Their texts
    // move up into the top cell, and each is left with one empty paragraph in the merged cell's
    // format.
    if (row1 > row0) {
        WordCell& merged = table.rows[row0].cells[spans[0].first];
        merged.vmerge = VerticalMerge::Restart;
        for (std::size_t r = row0 + 1; r <= row1; ++r) {
            WordCell& below = table.rows[r].cells[spans[r - row0].first];
            below.vmerge = VerticalMerge::Continue;
            join(merged.paragraphs, std::move(below.paragraphs));
            below.paragraphs = {EmptyLike(merged.paragraphs.back())};
        }
    }
    *mergedCell = static_cast<int>(spans[0].first);
    return true;
}

} // namespace kpx
