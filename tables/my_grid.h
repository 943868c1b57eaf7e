// CMyGrid: the base of every data table: the document and pane it works with, the table
// palette, the cell states behind the table commands, the edit filter, the horizontal bar
// shared with the sheet window, the table-tools popup and paged printing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/grid.h"
#include "platform/command.h"
#include "platform/print_info.h"
#include "record/reading_rec.h"

namespace kpx {

class CMySheet;
class CTarnDoc;
class Frame;
class Prompt;
class ReadingEditDialogs;
class SheetScrollBar;
class SheetWindow;
struct PAGE_SETUP;
struct PRINT_OPTIONS;

// What a table works with besides its own grid. Only the document is required: without a
// sheet the table scrolls with its own bars, without a frame or prompt it uses the
// document's, and without dialogs the add, multiply and interval commands do nothing.
struct TableContext {
    explicit TableContext(CTarnDoc& document) : doc(document) {}

    CTarnDoc& doc;
    CMySheet* sheet = nullptr;             // whose GetScrollBar is the horizontal bar
    Frame* frame = nullptr;                // swaps the table-tools popup into the menu bar
    Prompt* prompt = nullptr;              // confirmations, refusals and beeps
    ReadingEditDialogs* dialogs = nullptr; // add, multiply, reading intervals
};

// The classification of the cell the table commands act on.
enum TableCellState : int {
    kCellTimeColumn = 1,     // column 0, or no cell
    kCellNoReading = 2,      // a grade's load (row 0) or a row beyond its readings
    kCellZeroGradeRow = 3,   // the zero-load grade's column of the loading table, row > 1
    kCellZeroGradeFirst = 4, // the zero-load grade's initial reading
    kCellFirstReading = 5,   // row 1: the copy of the previous grade's last reading
    kCellReading = 6,        // a grade's own reading
};

// The table palette (0x00BBGGRR).
inline constexpr COLORREF kFirstReadingTextColour = 0x808080;
inline constexpr COLORREF kEmptyCellColour = 0xDFDFDF;
inline constexpr COLORREF kLoadingBkColour = 0xFFFFFF;
inline constexpr COLORREF kUnloadingBkColour = 0xEFEFEF;
inline constexpr COLORREF kLoadingTextColour = 0xFF0000;
inline constexpr COLORREF kUnloadingTextColour = 0x0000FF;

// The printed font's face.
inline constexpr std::string_view kPrintFontFace = "Times New Roman";

class CMyGrid : public CGrid, public CmdTarget {
public:
    explicit CMyGrid(const TableContext& context);
    ~CMyGrid() override;

    std::string_view GetRuntimeClassName() const override { return "CMyGrid"; }

    // --- the document and the pane ---
    CTarnDoc* GetDocument() const { return &m_context.doc; }
    const TableContext& GetContext() const { return m_context; }
    // The sheet under which the pane shows this table. Only the sheet's active sheet writes
    // the shared bar; the others keep their horizontal position to themselves. Unset, the
    // table counts as active.
    void SetSheetWindow(const SheetWindow* self) { m_sheetSelf = self; }
    bool IsActiveSheet() const;

    // The grid window with editing switched off for the whole grid.
    bool CreateReadOnly(const Rect& rect, std::string_view title, GridParent* parent, unsigned id,
                        unsigned style = WS_CHILD);

    // --- cell states and the table commands ---
    // Detail tables read a column as a grade and a row as a reading. Every other table keeps
    // state 1, so there only ID_CHANGE_INTERVAL and ID_ADD_UNLOADING act and the Insert and Delete
    // keys do nothing.
    virtual bool IsDetailTable() const;
    // Whether column 1 is the zero-load grade (states 3 and 4): the loading table.
    virtual bool HasZeroGradeColumn() const;
    // The document grades shown in columns 1, 2, ...; the detail tables' one grade list,
    // which their fill, edits, item rectangles and printing share.
    virtual std::vector<int> ColumnGrades() const { return {}; }
    // The document grade of a column, or -1.
    int GradeOfColumn(int col) const;
    // Classifies the cell and makes it the cell the commands act on.
    int UpdateCellState(int row, int col);
    // The state of a cell from the document as it is now; nothing is remembered.
    int ClassifyCell(int row, int col) const;
    int GetCellState() const { return m_nCellState; }
    CCellID GetActingCell() const { return m_actingCell; }

    // --- overrides of CGrid, in its order ---
    void PrintPage(Dc* dc, CPrintInfo* info) override;
    void OnInsertKey() override;
    void OnDeleteKey() override;
    void OnContextMenu(Point screen) override;
    using CGrid::SetFocusCell;
    CCellID SetFocusCell(CCellID cell) override;
    void UpdateScrollBars() override;
    void ResetScrollBars() override;
    int GetScrollPos32(int bar, bool track = false) const override;
    bool SetScrollPos32(int bar, int pos, bool redraw = true) override;
    // The edit filter: digits, '-', '.' and a mouse click open the editor, nothing else.
    bool OnEditCell(int row, int col, unsigned key) override;
    void CreateInPlaceEditControl(const Rect& rect, unsigned style, unsigned id, int row, int col,
                                  const std::string& text, unsigned key) override;

    // --- new virtual operations, in their order ---
    virtual void FillTable() {}
    virtual bool NeedHScroll() const;
    // packed: grade << 16 | reading, reading 0xFFFF for a whole grade.
    virtual void InvalidateItem(std::uint32_t packed);
    virtual void PrintTitle(Dc* dc, CPrintInfo* info);
    virtual void PrintHeaderBlock(Dc* dc, CPrintInfo* info);
    virtual void PrintColumnHeaders(Dc* dc, CPrintInfo* info);
    virtual void PrintRows(Dc* dc, CPrintInfo* info, int firstRow);
    virtual void PrintFooter(Dc* dc, CPrintInfo* info);
    virtual int GetPrintRowCount();
    virtual void ArrangeChannelColumns();
    // Fills the table, writes the printed heading height into PAGE_SETUP and sets the rows
    // per page; 0 pages when the page or the table leaves no room for a row.
    virtual int GetPageCount();
    // The cell rectangle (inclusive, like GetCellRect) of one reading, or of a whole grade
    // for reading 0xFFFF; empty when the table does not show it.
    virtual void GetItemRect(Rect* rect, int grade, int reading);
    virtual void ShowTableMenu(bool show);

    // The report title of the print options' index followed by the table's name.
    void PrintTableTitle(Dc* dc, std::string_view suffix);

    // --- printing state ---
    int GetPrintChannelCount() const { return m_nPrintChannelCount; }
    // The channel (0..15) printed k-th.
    int GetPrintChannel(int k) const;
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int GetRowsAreaHeight() const { return m_nRowsAreaHeight; }
    int GetPrintWidth() const { return m_nPrintWidth; }
    // Paper width less the left and right margins; 0 before the first page count.
    int GetPrintableWidth() const;

    // The paint of every table that refills at paint: fill, the shared bar, the grid.
    void DrawFilled(Dc& dc);

protected:
    const CommandMap* Commands() const override { return &m_commands; }

    Prompt& GetPrompt() const;
    Frame& GetFrame() const;

    // The number typed into (row, col) as the editor closes: nothing for a text the edit
    // started with (Escape, a click away) and nothing, after the platform's message, for a
    // text that is no number.
    std::optional<double> TypedNumber(int row, int col, const std::string& text);

    // The printed heading height H from the screen's proportion of header to row height;
    // 0 when the first data row has no height.
    int PrintedHeadingHeight() const;
    // The page's text font: "Times New Roman" at 7/10 of the row height.
    static LogFont PrintPageFont(int rowHeight);
    // The steps of one page from the first printed row: title, header block of the height
    // (none for 0), column headers, rows, then the footer footerOffset below the headers.
    void PrintPageSteps(Dc* dc, CPrintInfo* info, int first, int headerBlockHeight,
                        int footerOffset);
    // DrawFilled for a table with merged cells in column mergedCol: the grid draws the
    // vertical lines only, the horizontal ones under the visible rows are drawn here, each
    // starting at startX(row) while that column is in view, so the merged cells stay whole.
    void DrawFilledWithRowLines(Dc& dc, int mergedCol, const std::function<int(int)>& startX);
    // The same drawing for a table that has filled itself.
    void DrawWithRowLines(Dc& dc, int mergedCol, const std::function<int(int)>& startX);

    // Printing members.
    int m_nPrintChannelCount = 4;
    int m_nPrintChannelOrder[kChannelCount];
    int m_nRowsPerPage = 1;
    int m_nRowsAreaHeight = 0;
    int m_nPrintWidth = 0;
    PAGE_SETUP* m_pPageSetup = nullptr;
    PRINT_OPTIONS* m_pPrintOptions = nullptr;

    int m_nCellState = kCellTimeColumn;
    COLORREF m_crFirstReadingText = kFirstReadingTextColour;
    COLORREF m_crEmptyCell = kEmptyCellColour;
    COLORREF m_crLoadingBk = kLoadingBkColour;
    COLORREF m_crUnloadingBk = kUnloadingBkColour;
    COLORREF m_crLoadingText = kLoadingTextColour;
    COLORREF m_crUnloadingText = kUnloadingTextColour;

private:
    // The grade and reading a command acts on, when the acting cell still names them.
    struct Target {
        int grade = -1;
        int reading = -1;
        int readingCount = 0;
    };
    std::optional<Target> ActingTarget(int id) const;
    void BuildCommands();
    void RunAndReclassify(void (CMyGrid::*command)(const Target&), int id);
    void OnInsertGrade(const Target& t);
    void OnInsertReading(const Target& t);
    void OnDeleteGrade(const Target& t);
    void OnDeleteReading(const Target& t);
    void OnAddFrom(const Target& t);
    void OnMultiplyFrom(const Target& t);
    void OnChangeInterval();
    void OnAddUnloading();
    void Changed(bool recalcTimes);
    SheetScrollBar* SharedBar() const;
    // The default layout's scaled columns on paper: the right x of every screen column,
    // summed in one pass. A column starts one past the right of the one before, the first at 0.
    std::vector<int> ScaledColumnRights() const;

    TableContext m_context;
    const SheetWindow* m_sheetSelf = nullptr;
    CCellID m_actingCell;
    // The horizontal position while the table does not own the shared bar.
    int m_nHScrollPos = 0;
    CommandMap m_commands;
    // The open editor's cell and the text it started from.
    CCellID m_editCell;
    std::string m_editStartText;
};

} // namespace kpx
