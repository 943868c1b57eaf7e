// The part of Word's object model that the report is written through, with Word's own names
// and values, and the one backend there is: a document model saved as a .docx file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kpx::word {

// Values the report passes, as Word numbers them.
enum class Unit { Character = 1, Line = 5 };
// Word's default for an omitted Extend is to move.
enum class Extend { Move = 0, Extend = 1 };

constexpr int kTrue = -1;
constexpr int kFalse = 0;
constexpr int kToggle = 9999998; // Font.Bold: the opposite of what the selection has
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignJustify = 3;
constexpr int kCellAlignTop = 0;
constexpr int kCellAlignCenter = 1;
constexpr int kCellAlignBottom = 3;
constexpr int kRowHeightAuto = 0;
constexpr int kRowHeightAtLeast = 1;
constexpr int kRowHeightExactly = 2;
constexpr int kPageBreak = 7;            // Selection.InsertBreak
constexpr int kSectionBreakNextPage = 2; // Selection.InsertBreak
constexpr int kOrientPortrait = 0;       // PageSetup.Orientation
constexpr int kOrientLandscape = 1;
constexpr int kWord8Table = 1;               // Tables.Add DefaultTableBehavior
constexpr int kAutoFitFixed = 0;             // Tables.Add / Table.AutoFitBehavior
constexpr int kAdjustNone = 0;               // Cells.SetWidth RulerStyle
constexpr int kMaxTableRows = 32767;         // the most rows a Word table holds
constexpr int kBlankDocument = 0;            // Documents.Add DocumentType
constexpr const char* kGridStyle = "网格型"; // the plain grid table style

// Texts are UTF-8. A line feed ("\n") in a text is a line break within its paragraph.
//
// Errors: Word raises an exception on a failing call. Here a failing call (a cell that does
// not exist, a picture file that cannot be read, a split into nothing) changes nothing and
// makes Application::Error() non-empty; every later call still answers (with objects that
// do nothing where none exists) but changes nothing either, and SaveAs refuses the
// document. So a writer need not check each call, and a failed report is never saved.
//
// Every reference returned stays valid as long as the Application. A Cell reference names
// that cell: after Merge removed it, calls on it fail.

class Range {
public:
    virtual ~Range() = default;
    // The text goes at the end of the range (of a cell: after its text, before its end mark).
    virtual void InsertAfter(std::string_view text) = 0;
};

class Font {
public:
    virtual ~Font() = default;
    virtual void SetSize(double points) = 0;
    // kTrue, kFalse (or any other non-zero as true), kToggle.
    virtual void SetBold(int bold) = 0;
};

class ParagraphFormat {
public:
    virtual ~ParagraphFormat() = default;
    // kAlignLeft, kAlignCenter, kAlignRight or kAlignJustify: of the selection's paragraph(s).
    virtual void SetAlignment(int alignment) = 0;
};

// The cells of the selection.
class Cells {
public:
    virtual ~Cells() = default;
    // The selected cells become one: in one row their widths add up; over several rows the
    // selected rectangle becomes one cell spanning those rows. The texts are joined, each
    // non-empty one its own paragraph, and the selection is the merged cell. Fails unless the
    // cells of every selected row cover the same stretch and none is merged vertically yet.
    virtual void Merge() = 0;
    virtual void SetVerticalAlignment(int alignment) = 0; // kCellAlign...
    // Each selected cell columnWidth points wide (rulerStyle kAdjustNone: the cells to their
    // right keep their widths and move).
    virtual void SetWidth(double columnWidth, int rulerStyle) = 0;
};

// The rows of the selection.
class Rows {
public:
    virtual ~Rows() = default;
    virtual void SetHeadingFormat(int heading) = 0; // kTrue: repeated at the top of each page
    virtual void SetHeight(double points) = 0;
    virtual void SetHeightRule(int rule) = 0; // kRowHeight...
};

// The page of the selection's section.
class PageSetup {
public:
    virtual ~PageSetup() = default;
    // kOrientPortrait or kOrientLandscape: the paper turned, each side keeping its margin.
    virtual void SetOrientation(int orientation) = 0;
};

class InlineShape {
public:
    virtual ~InlineShape() = default;
    // Percent of the picture's natural height; the width follows, keeping the aspect.
    virtual void SetScaleHeight(double percent) = 0;
};

class InlineShapes {
public:
    virtual ~InlineShapes() = default;
    // Inserts the picture at the insertion point (Range omitted), at its natural size (the
    // box and units per inch of its placeable header). Only a placeable Windows metafile is
    // taken, and only embedded: linkToFile false, saveWithDocument true. The file is read
    // now; it may be deleted right after.
    virtual InlineShape& AddPicture(const std::string& fileName, bool linkToFile,
                                    bool saveWithDocument) = 0;
};

class Cell {
public:
    virtual ~Cell() = default;
    virtual word::Range& Range() = 0;
    // The selection becomes this cell, as a block of one.
    virtual void Select() = 0;
    // Into numRows rows of numColumns cells each, in the place of this cell; the cell's width
    // is divided equally. The text stays in the first cell; the selection is put into it.
    virtual void Split(int numRows, int numColumns) = 0;
    // The space between the cell's borders and its text, in points, in place of the table's.
    virtual void SetLeftPadding(double points) = 0;
    virtual void SetRightPadding(double points) = 0;
};

class Table {
public:
    virtual ~Table() = default;
    // 1-based; the column counts the cells of that row as they are now, a vertically merged
    // cell in every row it spans; a cell under the top of a vertical merge cannot be
    // addressed (Word fails there too).
    virtual word::Cell& Cell(int row, int column) = 0;
    virtual std::string Style() const = 0;
    virtual void SetStyle(const std::string& name) = 0;
    virtual void SetApplyStyleHeadingRows(bool on) = 0;
    virtual void SetApplyStyleLastRow(bool on) = 0;
    virtual void SetApplyStyleFirstColumn(bool on) = 0;
    virtual void SetApplyStyleLastColumn(bool on) = 0;
    virtual void AutoFitBehavior(int behavior) = 0; // kAutoFitFixed
    // The space between every cell's borders and its text, in points (5.4 in a new table).
    virtual void SetLeftPadding(double points) = 0;
    virtual void SetRightPadding(double points) = 0;
};

class Tables {
public:
    virtual ~Tables() = default;
    // range: Selection().Range(), outside a table. The table, equal columns across the text
    // width, goes before the selection's paragraph, which then follows it; its cells take that
    // paragraph's alignment and font. The selection is put into cell (1, 1).
    virtual Table& Add(word::Range& range, int numRows, int numColumns, int defaultTableBehavior,
                       int autoFitBehavior) = 0;
};

// The writers' selection: an insertion point in a paragraph or in a cell's text, or a block of
// whole cells of one table (a rectangle: rows and a horizontal stretch).
//
// Moves by Unit::Character that do not extend:
// - from a block, MoveLeft collapses to the start of its first cell, MoveRight to the end of
//   its last cell's text (each counting as one of the count);
// - outside tables: by characters (a paragraph mark, a picture and a page break count one),
//   across paragraphs, into a table at the start of its first cell, out of one after it;
// - in a cell: within its text; one right from its end enters the start of the next cell of
//   the row; from the row's last cell one right reaches the end-of-row mark and a second the
//   first cell of the next row (from the last row: the paragraph after the table); one left
//   from a cell's start enters the end of the previous cell (from a row's first cell: of the
//   previous row's last cell). Cells under the top of a vertical merge are passed over.
// Moves by Unit::Line that do not extend (each paragraph counts as one line): from a cell,
// MoveDown enters the end of the cell below (from a vertically merged cell, the first cell
// below it; from the last row, the paragraph after the table), MoveUp the cell above; a block
// first collapses to its last (down) or first (up) cell.
// Moves that extend, in a table (a block grows over whole vertical merges it touches):
// MoveRight by characters from an insertion point first selects its own cell, then adds the
// next cell of the row per step; MoveDown by lines reaches one row further per step, counted
// from the top row of the cell it started from (from an insertion point: its cell and the one
// below). MoveLeft and MoveUp do not extend; extending
// outside a table, or past a table's edge, fails.
class Selection {
public:
    virtual ~Selection() = default;
    virtual word::Font& Font() = 0;
    virtual word::ParagraphFormat& ParagraphFormat() = 0;
    virtual word::Cells& Cells() = 0;
    virtual word::Rows& Rows() = 0;
    virtual word::Range& Range() = 0;
    virtual word::InlineShapes& InlineShapes() = 0;
    virtual word::PageSetup& PageSetup() = 0;
    virtual void MoveLeft(Unit unit, int count, Extend extend) = 0;
    virtual void MoveRight(Unit unit, int count, Extend extend) = 0;
    virtual void MoveUp(Unit unit, int count, Extend extend) = 0;
    virtual void MoveDown(Unit unit, int count, Extend extend) = 0;
    // At the insertion point, in the current font. A block's texts are removed first and the
    // text goes into its first cell, as Word replaces a selection by what is typed.
    virtual void TypeText(std::string_view text) = 0;
    // Outside a table: a new paragraph with the current paragraph's format. In a cell: a new
    // paragraph in the cell.
    virtual void TypeParagraph() = 0;
    // kPageBreak; kSectionBreakNextPage: what follows is a new section on a new page, its
    // page set up as the one it was part of.
    virtual void InsertBreak(int type) = 0;
};

class Document {
public:
    virtual ~Document() = default;
    // The whole document (Start and End omitted).
    virtual word::Range& Range() = 0;
    virtual word::Tables& Tables() = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    // Visible is passed as omitted. A second document is refused (one report per session).
    virtual Document& Add(const std::string& templateName, bool newTemplate, int documentType) = 0;
};

// Font and paragraph format are those of the insertion point and carry on into what is typed
// next, as in Word; font changes apply to text typed afterwards (a selection of cells takes
// them for its cells' texts).
class Application {
public:
    virtual ~Application() = default;
    virtual word::Documents& Documents() = 0;
    // Before Documents().Add: an object that does nothing, with Error() set.
    virtual Document& ActiveDocument() = 0;
    virtual word::Selection& Selection() = 0;
    // Only noted: the report is shown by opening the saved file.
    virtual void SetVisible(bool visible) = 0;

    // Not Word's: empty while every call has succeeded, else what failed first.
    virtual const std::string& Error() const = 0;
    // Not Word's: the document as a .docx, written whole beside path and renamed over it,
    // so a failure leaves any older file whole. False with error set when Error() is
    // non-empty or the file cannot be written.
    virtual bool SaveAs(const std::string& path, std::string& error) = 0;
};

} // namespace kpx::word

namespace kpx {

// The backend without Word (exchange/docx_word_application.h): its Documents().Add makes the
// one document; A4 portrait, margins 2.54 cm top and bottom and 3.17 cm left and right,
// 10.5 pt 宋体, tables styled "网格型" (single borders).
std::unique_ptr<word::Application> CreateDocxWordApplication();

} // namespace kpx
