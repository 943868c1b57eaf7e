// The selection on a WordDocument and what the Word interface does at it: moves, typing,
// tables, merges, pictures, formats (the rules are those of exchange/word_automation.h).
#pragma once

#include <string>
#include <string_view>

#include "office/docx/word_automation.h"
#include "office/docx/word_document.h"

namespace kpx {

struct WordPlace {
    enum class Kind {
        Text,   // an insertion point: in paragraph `block`, or (row >= 0) in a cell's paragraph
        RowEnd, // the end-of-row mark of `row`
        Cells,  // whole cells: rows row..lastRow, stretch [x0, x1)
    };
    Kind kind = Kind::Text;
    int block = 0;
    int row = -1;
    int cell = -1;
    int paragraph = 0;
    int offset = 0;
    int lastRow = -1;
    int activeRow = -1; // Cells: the row a MoveDown that extends has reached
    int x0 = 0;
    int x1 = 0;
    bool InTable() const { return row >= 0; }
};

class WordSelection {
public:
    explicit WordSelection(WordDocument& document) : m_doc(document) {}

    const WordPlace& Place() const { return m_place; }
    const WordRunFormat& Format() const { return m_format; }

    // Every operation: false with error when it cannot be done; nothing is changed then.
    bool Move(bool forward, word::Unit unit, int count, word::Extend extend, bool vertical,
              std::string& error);
    bool TypeText(std::string_view text, std::string& error);
    bool TypeParagraph(std::string& error);
    bool InsertBreak(int type, std::string& error);
    bool InsertPicture(WordPicture picture, int* index, std::string& error);
    // Text after the selection, which stays where it is.
    bool InsertAfterSelection(std::string_view text, std::string& error);

    void SetFontSize(double points);
    void SetBold(int bold);
    void SetAlignment(int alignment);
    bool MergeCells(std::string& error);
    bool SetCellVerticalAlignment(int alignment, std::string& error);
    // Every selected cell becomes this wide; the rows' other cells keep theirs.
    bool SetCellsWidth(int twips, std::string& error);
    // Of the section that holds the selection.
    bool SetOrientation(int orientation, std::string& error);
    bool SetRowsHeading(bool heading, std::string& error);
    bool SetRowsHeight(double points, std::string& error);
    bool SetRowsHeightRule(int rule, std::string& error);

    bool AddTable(int numRows, int numColumns, int* tableId, std::string& error);
    // whole: the cell as a block of one; else the insertion point at the end of its text.
    bool SelectCell(int tableId, int cellId, bool whole, std::string& error);

    // Line feeds as the model keeps them: "\r\n" and "\r" become "\n".
    static std::string NormaliseBreaks(std::string_view text);

private:
    WordTable& TableOf(const WordPlace& place);
    WordParagraph& ParagraphOf(const WordPlace& place);
    WordPlace CellStart(int block, int row, int cell) const;
    WordPlace CellEnd(int block, int row, int cell) const;
    WordPlace CellBlock(int block, int row, int cell) const;
    // The first / last addressable cell of a row, or -1.
    int FirstCell(const WordTable& table, int row) const;
    int LastCell(const WordTable& table, int row) const;
    WordPlace EnterBlockForward(int block) const;
    WordPlace EnterBlockBackward(int block) const;
    bool StepRight(WordPlace& place) const;
    bool StepLeft(WordPlace& place) const;
    bool StepDown(WordPlace& place) const;
    bool StepUp(WordPlace& place) const;
    bool ExtendRight(WordPlace& place, std::string& error) const;
    bool ExtendDown(WordPlace& place, std::string& error) const;
    void GrowOverMerges(WordPlace& place) const;
    // Collapses a block to the start of its first cell.
    void CollapseToStart();
    void ClearBlock();
    void PickFormat();
    int ParagraphLength(const WordPlace& place) const; // of a paragraph outside tables
    bool SelectedRows(int* first, int* last, std::string& error) const;
    template <typename F> void ForEachBlockCell(F f);

    WordDocument& m_doc;
    WordPlace m_place;
    WordRunFormat m_format;
};

} // namespace kpx
