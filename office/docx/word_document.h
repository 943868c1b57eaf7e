// The document that the Word interface builds without Word: paragraphs of runs, tables of rows
// of cells (widths, spans, vertical merges, heading rows, heights), pictures and page breaks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kpx {

// Widths are in twips (1/1440 inch), the unit of the .docx file.
constexpr int kPageWidthTwips = 11906; // A4
constexpr int kPageHeightTwips = 16838;
constexpr int kMarginTopBottomTwips = 1440; // 2.54 cm
constexpr int kMarginLeftRightTwips = 1797; // 3.17 cm
constexpr int kTextWidthTwips = kPageWidthTwips - 2 * kMarginLeftRightTwips;
constexpr int kLandscapeTextWidthTwips = kPageHeightTwips - 2 * kMarginLeftRightTwips;
constexpr double kDefaultFontSize = 10.5;
constexpr int kDefaultCellMarginTwips = 108; // 0.19 cm, a new table's left and right

struct WordRunFormat {
    double size = kDefaultFontSize;
    bool bold = false;
    bool operator==(const WordRunFormat&) const = default;
};

struct WordPicture {
    std::vector<std::uint8_t> wmf; // a placeable metafile
    double naturalWidthPt = 0;
    double naturalHeightPt = 0;
    double scalePercent = 100; // of both sides: the aspect stays
    double WidthPt() const { return naturalWidthPt * scalePercent / 100; }
    double HeightPt() const { return naturalHeightPt * scalePercent / 100; }
};

struct WordRun {
    enum class Kind { Text, Picture, PageBreak };
    Kind kind = Kind::Text;
    int picture = -1; // Picture: index into WordDocument::pictures
    std::string text; // Text: UTF-8; "\n" is a line break
    WordRunFormat format;
    // Characters as the selection counts them: code points of a text, one for anything else.
    int Length() const;
};

struct WordParagraph {
    int alignment = 3;  // word::kAlignJustify, the blank document's
    WordRunFormat mark; // the format of the paragraph mark
    // The last paragraph of a section that is not the document's last, and its page.
    bool endsSection = false;
    bool sectionLandscape = false;
    std::vector<WordRun> runs;

    int Length() const;
    bool Empty() const { return runs.empty(); }
    std::string Text() const; // the texts only
    // offset is clamped to the paragraph; text is merged into a neighbour of the same format.
    void InsertText(int offset, std::string_view text, const WordRunFormat& format);
    void InsertRun(int offset, WordRun run);
    // The part from offset on, as a paragraph of the same alignment and mark.
    WordParagraph SplitAt(int offset);
    void Append(WordParagraph&& other);

private:
    // Makes offset a run boundary; the index of the run starting there.
    std::size_t CutAt(int offset);
};

enum class VerticalMerge { None, Restart, Continue };

struct WordCell {
    int id = 0; // unique in its document; stays with the cell through reshaping
    int width = 0;
    VerticalMerge vmerge = VerticalMerge::None;
    int verticalAlignment = 0; // word::kCellAlign...
    int marginLeft = -1;       // twips; -1: the table's
    int marginRight = -1;
    std::vector<WordParagraph> paragraphs{1}; // never empty: a cell ends with a paragraph
    int Length() const;                       // characters, a paragraph mark between paragraphs
    std::string Text() const;                 // paragraphs joined by "\n"
    bool Empty() const;
};

struct WordRow {
    std::vector<WordCell> cells;
    bool heading = false;
    double height = 0; // points; 0 with rule auto
    int heightRule = 0;
    int Left(std::size_t cell) const;
    int Width() const { return Left(cells.size()); }
    // The cell whose stretch holds x, or -1.
    int CellAt(int x) const;
};

struct WordTable {
    int id = 0;
    std::vector<WordRow> rows;
    std::string style;
    bool applyHeadingRows = false;
    bool applyLastRow = false;
    bool applyFirstColumn = false;
    bool applyLastColumn = false;
    int autoFit = 0;
    int cellMarginLeft = kDefaultCellMarginTwips;
    int cellMarginRight = kDefaultCellMarginTwips;

    // The grid columns: the union of every row's cell edges, as widths.
    std::vector<int> Grid() const;
    // For each row, each cell's span in grid columns.
    std::vector<std::vector<int>> GridSpans() const;
    // The row of the cell that tops the vertical merge holding (row, cell); row itself when
    // the cell is not merged vertically.
    int MergeTop(std::size_t row, std::size_t cell) const;
    // The last row of the vertical merge that (row, cell) is part of.
    int MergeBottom(std::size_t row, std::size_t cell) const;
};

using WordBlock = std::variant<WordParagraph, WordTable>;

class WordDocument {
public:
    WordDocument();

    std::vector<WordBlock> body; // never empty; ends with a paragraph
    std::vector<WordPicture> pictures;
    bool landscape = false; // the page of the last section

    // The landscape flag of the section that holds block `block`.
    bool& SectionLandscape(std::size_t block);

    int NewId() { return ++m_lastId; }
    WordTable* FindTable(int id);
    int BlockOfTable(int id) const;
    WordCell* FindCell(int tableId, int cellId, int* row = nullptr, int* cell = nullptr);

    // A table of equal columns across the text width of its section, before block `before`.
    WordTable& InsertTable(std::size_t before, int numRows, int numColumns,
                           const WordParagraph& cellFormat);
    // Splits cell (row, cell) into numRows rows of numColumns cells, dividing its width
    // equally. False with error for a cell merged vertically split into rows or counts < 1.
    bool SplitCell(WordTable& table, std::size_t row, std::size_t cell, int numRows, int numColumns,
                   std::string& error);
    // Merges the cells of rows row0..row1 within the stretch [x0, x1) into one; the merged
    // cell is (row0, *mergedCell).
    bool MergeCells(WordTable& table, std::size_t row0, std::size_t row1, int x0, int x1,
                    int* mergedCell, std::string& error);

    // Records where a cell is, for FindCell; checked before use.
    void NoteCell(int cellId, std::size_t row, std::size_t cell);

private:
    int m_lastId = 0;
    // By cell id: row * 64 + cell + 1 where it was last found (a row holds at most 63
    // cells), 0 for never; four bytes a cell, as reports hold hundreds of thousands.
    std::vector<std::uint32_t> m_cellHint;
};

} // namespace kpx
