/*
 * Moves a WordPlace through the document body and edits the document at it. A place is either text
 * (an offset in a body paragraph or in a paragraph of a cell), a block of cells (rows row to
 * lastRow across the stretch [x0, x1) in twips, with activeRow as the row a downward extension has
 * reached), or the end of a row. Move runs the Step or Extend helpers on a copy of the place and
 * stores it only on success. For a text place it then calls PickFormat, whose m_format is what
 * typing, breaks and pictures use. Cells that continue a vertical merge never hold a text place;
 * every step skips them.
 */
#include "office/docx/word_document_selection.h"

#include <algorithm>

namespace kpx {
namespace {

using Kind = WordPlace::Kind;

// A Continue cell is covered by the cell above it, so only None and Restart cells can take the
// caret.
bool Addressable(const WordCell& cell) {
    return cell.vmerge != VerticalMerge::Continue;
}

} // namespace

// "\r\n" and a lone "\r" both become "\n", the line break of a run's text: "a\r\nb\rc" gives
// "a\nb\nc".
std::string WordSelection::NormaliseBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The place's block must hold a table; std::get throws std::bad_variant_access otherwise.
WordTable& WordSelection::TableOf(const WordPlace& place) {
    return std::get<WordTable>(m_doc.body[static_cast<std::size_t>(place.block)]);
}

WordParagraph& WordSelection::ParagraphOf(const WordPlace& place) {
    if (!place.InTable())
        return std::get<WordParagraph>(m_doc.body[static_cast<std::size_t>(place.block)]);
    WordCell& cell = TableOf(place)
                         .rows[static_cast<std::size_t>(place.row)]
                         .cells[static_cast<std::size_t>(place.cell)];
    return cell.paragraphs[static_cast<std::size_t>(place.paragraph)];
}

// -1 when every cell of the row continues a vertical merge.
int WordSelection::FirstCell(const WordTable& table, int row) const {
    const auto& cells = table.rows[static_cast<std::size_t>(row)].cells;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (Addressable(cells[c]))
            return static_cast<int>(c);
    return -1;
}

int WordSelection::LastCell(const WordTable& table, int row) const {
    const auto& cells = table.rows[static_cast<std::size_t>(row)].cells;
    for (std::size_t c = cells.size(); c-- > 0;)
        if (Addressable(cells[c]))
            return static_cast<int>(c);
    return -1;
}

WordPlace WordSelection::CellStart(int block, int row, int cell) const {
    WordPlace p;
    p.block = block;
    p.row = row;
    p.cell = cell;
    return p;
}

// After the last character of the cell's last paragraph.
WordPlace WordSelection::CellEnd(int block, int row, int cell) const {
    WordPlace p = CellStart(block, row, cell);
    const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(block)]);
    const WordCell& c =
        table.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(cell)];
    p.paragraph = static_cast<int>(c.paragraphs.size()) - 1;
    p.offset = c.paragraphs.back().Length();
    return p;
}

// The block spans the whole vertical merge of the cell, from its top row to its bottom row, while
// the stretch is the cell's edges in the given row. Extension downward starts from the top row.
WordPlace WordSelection::CellBlock(int block, int row, int cell) const {
    const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(block)]);
    const WordRow& r = table.rows[static_cast<std::size_t>(row)];
    WordPlace p;
    p.kind = Kind::Cells;
    p.block = block;
    p.row = table.MergeTop(static_cast<std::size_t>(row), static_cast<std::size_t>(cell));
    p.lastRow = table.MergeBottom(static_cast<std::size_t>(row), static_cast<std::size_t>(cell));
    p.x0 = r.Left(static_cast<std::size_t>(cell));
    p.x1 = r.Left(static_cast<std::size_t>(cell) + 1);
    p.activeRow = p.row;
    return p;
}

// The place a forward move enters block at: a paragraph's start or a table's first cell.
WordPlace WordSelection::EnterBlockForward(int block) const {
    // A table whose rows are all covered has no cell to enter and gives the default place in that
    // block.
    const WordBlock& b = m_doc.body[static_cast<std::size_t>(block)];
    if (const auto* table = std::get_if<WordTable>(&b)) {
        for (std::size_t r = 0; r < table->rows.size(); ++r)
            if (int c = FirstCell(*table, static_cast<int>(r)); c >= 0)
                return CellStart(block, static_cast<int>(r), c);
    }
    WordPlace p;
    p.block = block;
    return p;
}

WordPlace WordSelection::EnterBlockBackward(int block) const {
    const WordBlock& b = m_doc.body[static_cast<std::size_t>(block)];
    if (const auto* table = std::get_if<WordTable>(&b)) {
        const int last = static_cast<int>(table->rows.size()) - 1;
        // The cell at the left edge of the last row may continue a merge, so the caret goes to the
        // end of the cell at the same edge in the merge's top row.
        const int c = table->rows.back().CellAt(0);
        const int top =
            table->MergeTop(static_cast<std::size_t>(last), static_cast<std::size_t>(c));
        const int cell = table->rows[static_cast<std::size_t>(top)].CellAt(0);
        return CellEnd(block, top, cell);
    }
    WordPlace p;
    p.block = block;
    p.offset = std::get<WordParagraph>(b).Length();
    return p;
}

// Moves one character forward and is false only at the end of the last body paragraph. A cell
// block collapses to the end of its rightmost cell in the top row. A row end goes on to the next
// row's first coverable cell. Inside a cell the caret walks the characters, then the paragraphs,
// then the next coverable cell in the row, then the row end.
bool WordSelection::StepRight(WordPlace& p) const {
    const int blocks = static_cast<int>(m_doc.body.size());
    if (p.kind == Kind::Cells) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const WordRow& row = table.rows[static_cast<std::size_t>(p.row)];
        // x1 is exclusive, so x1 - 1 lies in the block's rightmost cell.
        p = CellEnd(p.block, p.row, row.CellAt(p.x1 - 1));
        return true;
    }
    if (p.kind == Kind::RowEnd) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        for (int r = p.row + 1; r < static_cast<int>(table.rows.size()); ++r) {
            if (int c = FirstCell(table, r); c >= 0) {
                p = CellStart(p.block, r, c);
                return true;
            }
        }
        // When no later row has a cell, the move leaves the table; the body ends with a paragraph,
        // so block + 1 exists.
        p = EnterBlockForward(p.block + 1);
        return true;
    }
    if (p.InTable()) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const WordRow& row = table.rows[static_cast<std::size_t>(p.row)];
        const WordCell& cell = row.cells[static_cast<std::size_t>(p.cell)];
        const WordParagraph& para = cell.paragraphs[static_cast<std::size_t>(p.paragraph)];
        // An offset equal to the length is the end of the paragraph, one step past its last
        // character.
        if (p.offset < para.Length()) {
            ++p.offset;
        } else if (p.paragraph + 1 < static_cast<int>(cell.paragraphs.size())) {
            ++p.paragraph;
            p.offset = 0;
        } else {
            for (std::size_t c = static_cast<std::size_t>(p.cell) + 1; c < row.cells.size(); ++c)
                if (Addressable(row.cells[c])) {
                    p = CellStart(p.block, p.row, static_cast<int>(c));
                    return true;
                }
            WordPlace end;
            end.kind = Kind::RowEnd;
            end.block = p.block;
            end.row = p.row;
            p = end;
        }
        return true;
    }
    const auto& para = std::get<WordParagraph>(m_doc.body[static_cast<std::size_t>(p.block)]);
    if (p.offset < para.Length()) {
        ++p.offset;
        return true;
    }
    if (p.block + 1 >= blocks)
        return false; // the end of the document
    p = EnterBlockForward(p.block + 1);
    return true;
}

// The mirror of StepRight, except that a cell block collapses to the start of its leftmost cell in
// the top row. A row end whose row is all covered sets the cell to -1, so the search below skips
// that row's offsets and its cells and starts from the rows above.
bool WordSelection::StepLeft(WordPlace& p) const {
    if (p.kind == Kind::Cells) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        p = CellStart(p.block, p.row, table.rows[static_cast<std::size_t>(p.row)].CellAt(p.x0));
        return true;
    }
    if (p.kind == Kind::RowEnd) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const int c = LastCell(table, p.row);
        if (c >= 0) {
            p = CellEnd(p.block, p.row, c);
            return true;
        }
        // A row of covered cells only: on to the cells before it.
        WordPlace start = CellStart(p.block, p.row, 0);
        start.cell = -1;
        p = start;
    }
    if (p.InTable()) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        if (p.cell >= 0 && p.offset > 0) {
            --p.offset;
            return true;
        }
        if (p.cell >= 0 && p.paragraph > 0) {
            --p.paragraph;
            p.offset = table.rows[static_cast<std::size_t>(p.row)]
                           .cells[static_cast<std::size_t>(p.cell)]
                           .paragraphs[static_cast<std::size_t>(p.paragraph)]
                           .Length();
            return true;
        }
        // Looks for the nearest coverable cell before this one, first in its own row and then in
        // each earlier row from its last cell.
        for (int r = p.row, c = p.cell - 1; r >= 0; --r) {
            const auto& cells = table.rows[static_cast<std::size_t>(r)].cells;
            if (r != p.row)
                c = static_cast<int>(cells.size()) - 1;
            for (; c >= 0; --c)
                if (Addressable(cells[static_cast<std::size_t>(c)])) {
                    p = CellEnd(p.block, r, c);
                    return true;
                }
        }
        // Nothing comes before a table that opens the document, so the caret rests at the start of
        // its first cell and the move stops.
        if (p.block == 0) {
            p = CellStart(p.block, 0, FirstCell(table, 0));
            return false;
        }
        p = EnterBlockBackward(p.block - 1);
        return true;
    }
    if (p.offset > 0) {
        --p.offset;
        return true;
    }
    if (p.block == 0)
        return false;
    p = EnterBlockBackward(p.block - 1);
    return true;
}

// Moves one line down. A cell block first collapses to the end of the cell at its bottom-right
// corner, which is lifted to the top of its merge. A row end first becomes the end of the row's
// last coverable cell. Both then fall through and move down a row from there. A body paragraph
// goes to the next block, keeping its offset as far as that paragraph's length.
bool WordSelection::StepDown(WordPlace& p) const {
    const int blocks = static_cast<int>(m_doc.body.size());
    if (p.kind == Kind::Cells) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const WordRow& row = table.rows[static_cast<std::size_t>(p.lastRow)];
        int c = row.CellAt(p.x1 - 1);
        int r = table.MergeTop(static_cast<std::size_t>(p.lastRow), static_cast<std::size_t>(c));
        p = CellEnd(
            p.block, r,
            table.rows[static_cast<std::size_t>(r)].CellAt(row.Left(static_cast<std::size_t>(c))));
    } else if (p.kind == Kind::RowEnd) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        int c = LastCell(table, p.row);
        if (c < 0) {
            p = EnterBlockForward(p.block + 1);
            return true;
        }
        p = CellEnd(p.block, p.row, c);
    }
    if (p.InTable()) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const std::size_t row = static_cast<std::size_t>(p.row);
        const std::size_t cell = static_cast<std::size_t>(p.cell);
        // The row below a vertically merged cell is the one after the merge's bottom, not after
        // the caret's row.
        const int bottom = table.MergeBottom(row, cell);
        const int x = table.rows[row].Left(cell);
        if (bottom + 1 < static_cast<int>(table.rows.size())) {
            const int below = bottom + 1;
            int c = table.rows[static_cast<std::size_t>(below)].CellAt(x);
            // A row too narrow to reach x gets its last coverable cell.
            if (c < 0)
                c = LastCell(table, below);
            p = CellEnd(p.block, below, c);
            return true;
        }
        // Below the last row comes the start of the block after the table.
        WordPlace after;
        after.block = p.block + 1;
        p = after;
        return true;
    }
    if (p.block + 1 >= blocks)
        return false;
    const int offset = p.offset;
    p = EnterBlockForward(p.block + 1);
    if (!p.InTable())
        p.offset = std::min(offset, ParagraphLength(p));
    return true;
}

// Moves one line up, the mirror of StepDown. A cell block collapses to the end of its top-left
// cell, and a row end collapses to the end of its last cell, lifted to its merge's top. A false
// return at the start of the document still leaves that collapse in place, because Move stores the
// place either way.
bool WordSelection::StepUp(WordPlace& p) const {
    if (p.kind == Kind::Cells) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        p = CellEnd(p.block, p.row, table.rows[static_cast<std::size_t>(p.row)].CellAt(p.x0));
    } else if (p.kind == Kind::RowEnd) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        int c = LastCell(table, p.row);
        if (c < 0)
            c = static_cast<int>(table.rows[static_cast<std::size_t>(p.row)].cells.size()) - 1;
        const int top =
            table.MergeTop(static_cast<std::size_t>(p.row), static_cast<std::size_t>(c));
        const int x = table.rows[static_cast<std::size_t>(p.row)].Left(static_cast<std::size_t>(c));
        p = CellEnd(p.block, top, table.rows[static_cast<std::size_t>(top)].CellAt(x));
    }
    if (p.InTable()) {
        const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
        const std::size_t row = static_cast<std::size_t>(p.row);
        const int x = table.rows[row].Left(static_cast<std::size_t>(p.cell));
        const int top = table.MergeTop(row, static_cast<std::size_t>(p.cell));
        if (top > 0) {
            const int above = top - 1;
            // The cell found above may continue a merge itself, so the caret goes to the same edge
            // in that merge's top row.
            int c = table.rows[static_cast<std::size_t>(above)].CellAt(x);
            if (c < 0)
                c = LastCell(table, above);
            const int r =
                table.MergeTop(static_cast<std::size_t>(above), static_cast<std::size_t>(c));
            p = CellEnd(
                p.block, r,
                table.rows[static_cast<std::size_t>(r)].CellAt(
                    table.rows[static_cast<std::size_t>(above)].Left(static_cast<std::size_t>(c))));
            return true;
        }
        if (p.block == 0)
            return false;
        p = EnterBlockBackward(p.block - 1);
        return true;
    }
    if (p.block == 0)
        return false;
    const int offset = p.offset;
    p = EnterBlockBackward(p.block - 1);
    if (!p.InTable())
        p.offset = std::min(offset, ParagraphLength(p));
    return true;
}

// Widens the block's rows until no vertical merge crosses its top or bottom edge. Only those two
// rows need checking, as a merge reaching out of the block must cross one of them. Widening brings
// in new edge rows whose merges can reach further still, so the scan repeats until a pass grows
// nothing. The stretch x0..x1 is never changed.
void WordSelection::GrowOverMerges(WordPlace& p) const {
    const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
    // A vertical merge that reaches out of the block crosses its first or its last row.
    for (bool grown = true; grown;) {
        grown = false;
        for (int r : {p.row, p.lastRow}) {
            const WordRow& row = table.rows[static_cast<std::size_t>(r)];
            int left = 0;
            // left is each cell's left edge; it is advanced past the cell in the increment, after
            // the body has used it.
            for (std::size_t c = 0; c < row.cells.size(); left += row.cells[c].width, ++c) {
                const int right = left + row.cells[c].width;
                if (right <= p.x0 || left >= p.x1 || row.cells[c].vmerge == VerticalMerge::None)
                    continue;
                const int top = table.MergeTop(static_cast<std::size_t>(r), c);
                // MergeBottom is asked about the cell at the same left edge in the merge's top
                // row.
                const int topCell = table.rows[static_cast<std::size_t>(top)].CellAt(left);
                const int bottom = table.MergeBottom(static_cast<std::size_t>(top),
                                                     static_cast<std::size_t>(topCell));
                if (top < p.row || bottom > p.lastRow) {
                    p.row = std::min(p.row, top);
                    p.lastRow = std::max(p.lastRow, bottom);
                    grown = true;
                }
            }
        }
    }
}

// The first step from a text place in a cell selects that cell whole. Each later step adds the
// cell to the right of x1, judged by the block's top row.
bool WordSelection::ExtendRight(WordPlace& p, std::string& error) const {
    if (p.kind == Kind::Text && p.InTable()) {
        p = CellBlock(p.block, p.row, p.cell);
        return true;
    }
    if (p.kind != Kind::Cells) {
        error = "Selection.MoveRight: cannot extend here";
        return false;
    }
    const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
    const WordRow& row = table.rows[static_cast<std::size_t>(p.row)];
    const int next = row.CellAt(p.x1);
    if (next < 0) {
        error = "Selection.MoveRight: the selection is at the table's right edge";
        return false;
    }
    p.x1 = row.Left(static_cast<std::size_t>(next) + 1);
    return true;
}

// Unlike ExtendRight, turning a text place into a cell block is not a step of its own: the same
// call then adds a row. Move converts the place before its loop, so there each count adds exactly
// one row.
bool WordSelection::ExtendDown(WordPlace& p, std::string& error) const {
    if (p.kind == Kind::Text && p.InTable())
        p = CellBlock(p.block, p.row, p.cell);
    if (p.kind != Kind::Cells) {
        error = "Selection.MoveDown: cannot extend here";
        return false;
    }
    const auto& table = std::get<WordTable>(m_doc.body[static_cast<std::size_t>(p.block)]);
    if (p.activeRow + 1 >= static_cast<int>(table.rows.size())) {
        error = "Selection.MoveDown: the selection is at the table's last row";
        return false;
    }
    ++p.activeRow;
    // activeRow can trail lastRow when the starting cell's merge already reached lower; lastRow
    // then stays where it is.
    p.lastRow = std::max(p.lastRow, p.activeRow);
    return true;
}

// Only characters move sideways and only lines move up and down, and only forward moves extend. A
// count of 0 leaves the place as it is but still refreshes the format. An extension that fails at
// any step returns the error and keeps the selection as it was, since only the copy p has changed.
bool WordSelection::Move(bool forward, word::Unit unit, int count, word::Extend extend,
                         bool vertical, std::string& error) {
    const char* name =
        vertical ? (forward ? "MoveDown" : "MoveUp") : (forward ? "MoveRight" : "MoveLeft");
    const word::Unit expected = vertical ? word::Unit::Line : word::Unit::Character;
    if (unit != expected || count < 0) {
        error = std::string("Selection.") + name + ": unit or count not supported";
        return false;
    }
    WordPlace p = m_place;
    if (extend == word::Extend::Extend) {
        if (!forward) {
            error = std::string("Selection.") + name + ": extending is not supported";
            return false;
        }
        if (vertical && p.kind == Kind::Text && p.InTable()) {
            p = CellBlock(p.block, p.row, p.cell);
        }
        for (int i = 0; i < count; ++i)
            if (!(vertical ? ExtendDown(p, error) : ExtendRight(p, error)))
                return false;
        // After all the steps, so that each step extends from the block's own edges rather than
        // from rows a merge pulled in.
        if (p.kind == Kind::Cells)
            GrowOverMerges(p);
    } else {
        for (int i = 0; i < count; ++i) {
            const bool moved = vertical ? (forward ? StepDown(p) : StepUp(p))
                                        : (forward ? StepRight(p) : StepLeft(p));
            if (!moved)
                break; // the document's start or end, where Word stops too
        }
    }
    m_place = p;
    if (m_place.kind == Kind::Text)
        PickFormat();
    return true;
}

// Takes the format of the run that holds the character just before the caret, and the paragraph
// mark's format at offset 0 or in an empty paragraph. With runs "ab" (bold) and "cd": offset 0
// gives the mark, offset 2 gives bold, and offset 3 gives the plain run.
void WordSelection::PickFormat() {
    const WordParagraph& para = ParagraphOf(m_place);
    m_format = para.mark;
    int before = 0;
    for (const WordRun& run : para.runs) {
        if (before >= m_place.offset)
            break;
        m_format = run.format;
        before += run.Length();
    }
}

// Only for places in body paragraphs; both callers first check that the place is not in a table.
int WordSelection::ParagraphLength(const WordPlace& place) const {
    return std::get<WordParagraph>(m_doc.body[static_cast<std::size_t>(place.block)]).Length();
}

// Calls f for every cell of rows row to lastRow whose stretch overlaps [x0, x1), including cells
// that continue a vertical merge.
template <typename F> void WordSelection::ForEachBlockCell(F f) {
    WordTable& table = TableOf(m_place);
    for (int r = m_place.row; r <= m_place.lastRow; ++r) {
        WordRow& row = table.rows[static_cast<std::size_t>(r)];
        int left = 0;
        for (std::size_t c = 0; c < row.cells.size(); left += row.cells[c].width, ++c)
            if (left < m_place.x1 && left + row.cells[c].width > m_place.x0)
                f(row, row.cells[c]);
    }
}

// For a cell block, StepLeft gives the start of its leftmost cell in the top row; a text place
// stays as it is.
void WordSelection::CollapseToStart() {
    if (m_place.kind == Kind::Cells)
        StepLeft(m_place);
}

// Typing over a cell block replaces each cell's content with one empty paragraph that keeps the
// first paragraph's alignment and mark.
void WordSelection::ClearBlock() {
    if (m_place.kind != Kind::Cells)
        return;
    ForEachBlockCell([](WordRow&, WordCell& cell) {
        WordParagraph empty;
        empty.alignment = cell.paragraphs.front().alignment;
        empty.mark = cell.paragraphs.front().mark;
        cell.paragraphs = {empty};
    });
    CollapseToStart();
}

bool WordSelection::TypeText(std::string_view text, std::string& error) {
    if (m_place.kind == Kind::RowEnd) {
        error = "Selection.TypeText: the selection is at the end of a row";
        return false;
    }
    ClearBlock();
    const std::string normal = NormaliseBreaks(text);
    WordRun run;
    run.text = normal;
    ParagraphOf(m_place).InsertText(m_place.offset, normal, m_format);
    // Run::Length counts the code points of the normalised text, the same unit as the offset, so
    // the caret lands just after what was typed.
    m_place.offset += run.Length();
    return true;
}

// Splits the paragraph at the caret and puts the caret at the start of the new second half, in the
// cell or the body as the place lies. The second half's mark takes the current format. An empty
// first half, as when the caret was at offset 0, takes it too.
bool WordSelection::TypeParagraph(std::string& error) {
    if (m_place.kind == Kind::RowEnd) {
        error = "Selection.TypeParagraph: the selection is at the end of a row";
        return false;
    }
    ClearBlock();
    WordParagraph& para = ParagraphOf(m_place);
    WordParagraph tail = para.SplitAt(m_place.offset);
    tail.mark = m_format;
    // A section ends with its last paragraph.
    std::swap(tail.endsSection, para.endsSection);
    std::swap(tail.sectionLandscape, para.sectionLandscape);
    if (para.Empty())
        para.mark = m_format;
    if (m_place.InTable()) {
        auto& cell = TableOf(m_place)
                         .rows[static_cast<std::size_t>(m_place.row)]
                         .cells[static_cast<std::size_t>(m_place.cell)];
        cell.paragraphs.insert(cell.paragraphs.begin() + m_place.paragraph + 1, std::move(tail));
        ++m_place.paragraph;
    } else {
        m_doc.body.insert(m_doc.body.begin() + m_place.block + 1, std::move(tail));
        ++m_place.block;
    }
    m_place.offset = 0;
    return true;
}

bool WordSelection::InsertBreak(int type, std::string& error) {
    if (type != word::kPageBreak && type != word::kSectionBreakNextPage) {
        error = "Selection.InsertBreak: only a page or next-page section break is supported";
        return false;
    }
    if (m_place.kind != Kind::Text || m_place.InTable()) {
        error = "Selection.InsertBreak: a break cannot go into a table";
        return false;
    }
    // The section's orientation is read before the split. TypeParagraph moves the caret one block
    // on, so block - 1 is the first half, which now ends the section. The second half keeps the
    // flags the paragraph had, so the section after the break is set up as before.
    if (type == word::kSectionBreakNextPage) {
        // The paragraph so far ends the section; the rest opens one set up the same way.
        const bool landscape = m_doc.SectionLandscape(static_cast<std::size_t>(m_place.block));
        if (!TypeParagraph(error))
            return false;
        auto& ended =
            std::get<WordParagraph>(m_doc.body[static_cast<std::size_t>(m_place.block) - 1]);
        ended.endsSection = true;
        ended.sectionLandscape = landscape;
        return true;
    }
    // The break run goes in at the caret and the paragraph is then split just after it, so the
    // break ends its paragraph and the caret starts the next one.
    WordRun brk;
    brk.kind = WordRun::Kind::PageBreak;
    brk.format = m_format;
    ParagraphOf(m_place).InsertRun(m_place.offset, std::move(brk));
    ++m_place.offset;
    return TypeParagraph(error);
}

bool WordSelection::InsertPicture(WordPicture picture, int* index, std::string& error) {
    if (m_place.kind == Kind::RowEnd) {
        error = "InlineShapes.AddPicture: the selection is at the end of a row";
        return false;
    }
    // A cell block collapses to its first cell, so the picture goes at the start of that cell.
    CollapseToStart();
    m_doc.pictures.push_back(std::move(picture));
    *index = static_cast<int>(m_doc.pictures.size()) - 1;
    WordRun run;
    run.kind = WordRun::Kind::Picture;
    run.picture = *index;
    run.format = m_format;
    ParagraphOf(m_place).InsertRun(m_place.offset, std::move(run));
    ++m_place.offset;
    return true;
}

// Inserts without moving the selection. For a cell block the text goes at the end of its rightmost
// cell in the top row, where StepRight puts a copy of the place.
bool WordSelection::InsertAfterSelection(std::string_view text, std::string& error) {
    WordPlace at = m_place;
    if (at.kind == Kind::Cells)
        StepRight(at);
    if (at.kind == Kind::RowEnd) {
        error = "Range.InsertAfter: the range is the end of a row";
        return false;
    }
    ParagraphOf(at).InsertText(at.offset, NormaliseBreaks(text), m_format);
    return true;
}

// The size always applies to what is typed next. An empty paragraph also takes it on its mark,
// while text already in a paragraph keeps its size. A cell block sets every run and mark in each
// of its cells.
void WordSelection::SetFontSize(double points) {
    m_format.size = points;
    if (m_place.kind == Kind::Text) {
        if (WordParagraph& para = ParagraphOf(m_place); para.Empty())
            para.mark.size = points;
    } else if (m_place.kind == Kind::Cells) {
        ForEachBlockCell([points](WordRow&, WordCell& cell) {
            for (WordParagraph& p : cell.paragraphs) {
                p.mark.size = points;
                for (WordRun& run : p.runs)
                    run.format.size = points;
            }
        });
    }
}

void WordSelection::SetBold(int bold) {
    // word::kToggle flips the current bold; any other value but word::kFalse turns it on.
    const bool on = bold == word::kToggle ? !m_format.bold : bold != word::kFalse;
    m_format.bold = on;
    if (m_place.kind == Kind::Text) {
        if (WordParagraph& para = ParagraphOf(m_place); para.Empty())
            para.mark.bold = on;
    } else if (m_place.kind == Kind::Cells) {
        ForEachBlockCell([on](WordRow&, WordCell& cell) {
            for (WordParagraph& p : cell.paragraphs) {
                p.mark.bold = on;
                for (WordRun& run : p.runs)
                    run.format.bold = on;
            }
        });
    }
}

void WordSelection::SetAlignment(int alignment) {
    if (m_place.kind == Kind::Text) {
        ParagraphOf(m_place).alignment = alignment;
    } else if (m_place.kind == Kind::Cells) {
        ForEachBlockCell([alignment](WordRow&, WordCell& cell) {
            for (WordParagraph& p : cell.paragraphs)
                p.alignment = alignment;
        });
    }
}

bool WordSelection::MergeCells(std::string& error) {
    if (m_place.kind != Kind::Cells) {
        error = "Cells.Merge: no cells are selected";
        return false;
    }
    int merged = 0;
    if (m_place.lastRow == m_place.row) {
        const WordRow& row = TableOf(m_place).rows[static_cast<std::size_t>(m_place.row)];
        // A single-row block whose left and right edges lie in the same cell is one cell, and it
        // stays as it is.
        if (row.CellAt(m_place.x0) == row.CellAt(m_place.x1 - 1))
            return true; // one cell: nothing to merge
    }
    if (!m_doc.MergeCells(TableOf(m_place), static_cast<std::size_t>(m_place.row),
                          static_cast<std::size_t>(m_place.lastRow), m_place.x0, m_place.x1,
                          &merged, error))
        return false;
    // The block is rebuilt around the merged cell, so its rows and stretch come from that cell's
    // merge and its edges.
    m_place = CellBlock(m_place.block, m_place.row, merged);
    return true;
}

bool WordSelection::SetOrientation(int orientation, std::string& error) {
    if (orientation != word::kOrientPortrait && orientation != word::kOrientLandscape) {
        error = "PageSetup.Orientation: 0 or 1";
        return false;
    }
    // The flag belongs to the section holding the place's block; a place in a table uses the
    // table's block.
    m_doc.SectionLandscape(static_cast<std::size_t>(m_place.block)) =
        orientation == word::kOrientLandscape;
    return true;
}

// A text place sets the width of its own cell only. A block sets every cell it overlaps in every
// row to the width. Its stretch is then rebuilt from the top row: it keeps its left edge and spans
// the same number of top-row cells. With top-row cells 1000, 2000 and 1500 wide and the stretch
// [1000, 4500), first is 1 and count is 2; a width of 1200 gives [1000, 3400).
bool WordSelection::SetCellsWidth(int twips, std::string& error) {
    if (!m_place.InTable()) {
        error = "Selection.Cells: the selection is not in a table";
        return false;
    }
    if (twips < 1) {
        error = "Cells.SetWidth: the width must be positive";
        return false;
    }
    WordTable& table = TableOf(m_place);
    if (m_place.kind != Kind::Cells) {
        table.rows[static_cast<std::size_t>(m_place.row)]
            .cells[static_cast<std::size_t>(m_place.cell)]
            .width = twips;
        return true;
    }
    // The block keeps its cells: its stretch follows their new edges in its top row.
    const WordRow& top = table.rows[static_cast<std::size_t>(m_place.row)];
    std::size_t first = top.cells.size(), count = 0;
    for (std::size_t c = 0, left = 0; c < top.cells.size(); left += top.cells[c].width, ++c) {
        const int x = static_cast<int>(left);
        if (x < m_place.x1 && x + top.cells[c].width > m_place.x0) {
            first = std::min(first, c);
            ++count;
        }
    }
    ForEachBlockCell([twips](WordRow&, WordCell& cell) { cell.width = twips; });
    // Cells left of first overlap nothing and keep their widths, so their left edge still holds
    // after the widths change.
    m_place.x0 = top.Left(first);
    m_place.x1 = m_place.x0 + static_cast<int>(count) * twips;
    return true;
}

bool WordSelection::SetCellVerticalAlignment(int alignment, std::string& error) {
    if (!m_place.InTable()) {
        error = "Selection.Cells: the selection is not in a table";
        return false;
    }
    if (m_place.kind == Kind::Text) {
        TableOf(m_place)
            .rows[static_cast<std::size_t>(m_place.row)]
            .cells[static_cast<std::size_t>(m_place.cell)]
            .verticalAlignment = alignment;
    } else if (m_place.kind == Kind::Cells) {
        ForEachBlockCell(
            [alignment](WordRow&, WordCell& cell) { cell.verticalAlignment = alignment; });
    }
    return true;
}

// A cell block gives its rows; any other place in a table gives its own row.
bool WordSelection::SelectedRows(int* first, int* last, std::string& error) const {
    if (!m_place.InTable()) {
        error = "Selection.Rows: the selection is not in a table";
        return false;
    }
    *first = m_place.row;
    *last = m_place.kind == Kind::Cells ? m_place.lastRow : m_place.row;
    return true;
}

bool WordSelection::SetRowsHeading(bool heading, std::string& error) {
    int first = 0, last = 0;
    if (!SelectedRows(&first, &last, error))
        return false;
    for (int r = first; r <= last; ++r)
        TableOf(m_place).rows[static_cast<std::size_t>(r)].heading = heading;
    return true;
}

bool WordSelection::SetRowsHeight(double points, std::string& error) {
    int first = 0, last = 0;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(points >= 0 && points <= 1584)) {
        error = "Rows.Height: out of range";
        return false;
    }
    if (!SelectedRows(&first, &last, error))
        return false;
    for (int r = first; r <= last; ++r)
        TableOf(m_place).rows[static_cast<std::size_t>(r)].height = points;
    return true;
}

bool WordSelection::SetRowsHeightRule(int rule, std::string& error) {
    int first = 0, last = 0;
    if (rule < word::kRowHeightAuto || rule > word::kRowHeightExactly) {
        error = "Rows.HeightRule: out of range";
        return false;
    }
    if (!SelectedRows(&first, &last, error))
        return false;
    for (int r = first; r <= last; ++r)
        TableOf(m_place).rows[static_cast<std::size_t>(r)].heightRule = rule;
    return true;
}

bool WordSelection::AddTable(int numRows, int numColumns, int* tableId, std::string& error) {
    if (numRows < 1 || numColumns < 1 || numRows > word::kMaxTableRows || numColumns > 63) {
        error = "Tables.Add: 1 to 32767 rows and 1 to 63 columns";
        return false;
    }
    if (m_place.kind != Kind::Text || m_place.InTable()) {
        error = "Tables.Add: a table cannot go into a table";
        return false;
    }
    WordParagraph format;
    format.alignment = ParagraphOf(m_place).alignment;
    format.mark = m_format;
    // The table goes in before the caret's paragraph and takes its block index, so the paragraph
    // follows the table. Its cells open with the paragraph's alignment and the current format as
    // their mark.
    WordTable& table =
        m_doc.InsertTable(static_cast<std::size_t>(m_place.block), numRows, numColumns, format);
    *tableId = table.id;
    m_place = CellStart(m_place.block, 0, 0);
    return true;
}

bool WordSelection::SelectCell(int tableId, int cellId, bool whole, std::string& error) {
    int row = 0, cell = 0;
    if (m_doc.FindCell(tableId, cellId, &row, &cell) == nullptr) {
        error = "Cell.Select: the cell no longer exists";
        return false;
    }
    const int block = m_doc.BlockOfTable(tableId);
    // Finding the cell fills in its row and cell. whole selects it as a cell block; otherwise the
    // caret goes to the end of its text and takes the format there.
    m_place = whole ? CellBlock(block, row, cell) : CellEnd(block, row, cell);
    if (!whole)
        PickFormat();
    return true;
}

} // namespace kpx
