// The grid control: cells under fixed header rows and columns, pixel scrolling, double-buffered
// drawing through Dc, focus moves by mouse and keys, and one-cell numeric editing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/cell_id.h"
#include "grid/grid_cell.h"
#include "grid/grid_codes.h"
#include "grid/grid_item.h"
#include "grid/grid_window.h"
#include "grid/inplace_edit.h"
#include "grid/sheet_scroll_bar.h"
#include "platform/dc.h"
#include "platform/object.h"

namespace kpx {

class MemDcSource;
class Prompt;
struct CPrintInfo;

// The text of the framework's out-of-memory message.
inline constexpr std::string_view kGridOutOfMemoryText = "内存不足。";

// The header weight of the focus row and column.
inline constexpr int kFocusHeaderWeight = FW_SEMIBOLD;

class CGrid : public CObject, public EditNoticeSink, private ScrollBarObserver {
public:
    // Every table passes four zeros.
    CGrid(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CGrid() override;
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    std::string_view GetRuntimeClassName() const override { return "CGrid"; }

    // --- creation and the window ---
    // The parent makes the platform window; then the font is applied, the sizes are
    // defaulted and the scroll bars reset.
    bool Create(const Rect& rect, std::string_view windowName, GridParent* parent, unsigned id,
                unsigned style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    bool IsWindow() const { return m_window != nullptr; }
    GridWindow* Window() const { return m_window; }
    unsigned GetDlgCtrlID() const { return m_id; }
    const std::string& GetWindowName() const { return m_windowName; }
    // The receiver of the click command and of the context-menu request.
    void SetOwner(GridListener* owner) { m_owner = owner; }
    GridListener* GetOwner() const { return m_owner; }
    // Where the out-of-memory message of Create goes; none: silent.
    void SetPrompt(Prompt* prompt) { m_prompt = prompt; }
    // The platform window tells the grid that it is going away.
    void OnWindowDestroyed() { m_window = nullptr; }
    Rect GetClientRect() const;

    // --- counts ---
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    bool SetFixedRowCount(int fixedRows);
    bool SetFixedColumnCount(int fixedCols);

    // --- sizes, pixels ---
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetDefaultRowHeight() const { return m_nDefCellHeight; }
    int GetDefaultColumnWidth() const { return m_nDefCellWidth; }
    int GetMargin() const { return m_nMargin; }
    int GetAverageCharWidth() const { return m_nAvgCharWidth; }

    // --- colours and switches ---
    COLORREF GetTextColor() const { return m_crTextColour; }
    void SetTextColor(COLORREF c) { m_crTextColour = c; }
    COLORREF GetTextBkColor() const { return m_crTextBkColour; }
    void SetTextBkColor(COLORREF c) { m_crTextBkColour = c; }
    COLORREF GetBkColor() const { return m_crBkColour; }
    void SetBkColor(COLORREF c) { m_crBkColour = c; }
    COLORREF GetFixedTextColor() const { return m_crFixedTextColour; }
    void SetFixedTextColor(COLORREF c) { m_crFixedTextColour = c; }
    COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
    void SetFixedBkColor(COLORREF c) { m_crFixedBkColour = c; }
    COLORREF GetGridColor() const { return m_crGridColour; }
    void SetGridColor(COLORREF c) { m_crGridColour = c; }
    int GetGridLines() const { return m_nGridLines; }
    void SetGridLines(int mode) { m_nGridLines = mode; }
    bool IsEditable() const { return m_bEditable; }
    void SetEditable(bool on = true) { m_bEditable = on; }
    bool GetListMode() const { return m_bListMode; }
    void SetListMode(bool on = true) { m_bListMode = on; }
    bool GetAllowDraw() const { return m_bAllowDraw; }
    void SetAllowDraw(bool on) { m_bAllowDraw = on; }
    bool IsSelectionEnabled() const { return m_bEnableSelection; }
    void EnableSelection(bool on = true) { m_bEnableSelection = on; }
    bool GetHandleTabKey() const { return m_bHandleTabKey; }
    void SetHandleTabKey(bool on = true) { m_bHandleTabKey = on; }

    // --- font and system colours ---
    // The system's message font, which a new grid starts with.
    static LogFont MessageFont();
    // Applies a font (the font message): cells take its description, the metrics give the
    // average character width, margin and default sizes. False when it cannot be measured.
    bool SetFont(const LogFont& font);
    const LogFont& GetFont() const { return m_Logfont; }
    // The system colour and setting changes.
    void OnSysColorChange();
    void OnSettingChange() { OnSysColorChange(); }

    // --- items and cells ---
    bool IsValid(int row, int col) const;
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellRange& range) const;
    CGridCell* GetCell(int row, int col) const;
    // Rows on demand: a row's cells are made when something first reads or writes one of them,
    // and ReleaseRowCells returns the row to that unmade state. For tables that rebuild what
    // they show from their document at every paint, so a long table holds only the rows in view.
    void SetRowsOnDemand(bool onDemand) { m_bRowsOnDemand = onDemand; }
    bool GetRowsOnDemand() const { return m_bRowsOnDemand; }
    void ReleaseRowCells(int row);
    bool RowCellsMade(int row) const;
    // Called when a row on demand has just been made, so that the table can fill it.
    virtual void OnRowCellsMade(int /*row*/) {}
    bool SetItem(const GRID_ITEM* item);
    bool GetItem(GRID_ITEM* item) const;
    bool SetItemText(int row, int col, std::string_view text);
    // A null text stores an empty string.
    bool SetItemText(int row, int col, const char* text);
    unsigned GetItemState(int row, int col) const;
    bool SetItemState(int row, int col, unsigned state);
    unsigned GetItemFormat(int row, int col) const;
    bool SetItemBkColour(int row, int col, COLORREF colour);
    bool SetItemFgColour(int row, int col, COLORREF colour);
    bool SetItemFont(int row, int col, const LogFont* font);
    bool IsCellEditable(int row, int col) const;
    bool IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    bool DeleteAllItems();

    // --- input state ---
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    int GetMouseMode() const { return m_MouseMode; }
    CCellID GetClickCell() const { return m_LeftClickDownCell; }
    Point GetClickPoint() const { return m_LeftClickDownPoint; }
    CCellID GetSelectionStartCell() const { return m_SelectionStartCell; }
    std::size_t GetSelectedCount() const { return m_SelectedCellMap.size(); }

    // --- geometry, client pixels; rectangles of cells are inclusive ---
    CCellID GetTopleftNonFixedCell() const;
    // area: (0, 0, right end, bottom end) of the partly visible cells.
    CCellRange GetVisibleNonFixedCellRange(Rect* area = nullptr) const;
    CCellRange GetUnobstructedNonFixedCellRange() const;
    bool GetCellOrigin(int row, int col, Point* origin) const;
    bool GetCellRect(int row, int col, Rect* rect) const;
    bool GetCellRect(const CCellID& cell, Rect* rect) const {
        return GetCellRect(cell.row, cell.col, rect);
    }
    bool IsCellVisible(int row, int col) const;
    bool IsCellVisible(const CCellID& cell) const { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int row, int col);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    CCellID GetCellFromPt(Point point, bool allowFixed = true) const;
    // Draws one cell at once, or invalidates it when the window gives no context.
    bool RedrawCell(int row, int col, Dc* dc = nullptr);
    bool RedrawCell(const CCellID& cell, Dc* dc = nullptr) {
        return RedrawCell(cell.row, cell.col, dc);
    }
    bool InvalidateCellRect(const CCellID& cell);

    // --- scroll bars: the window's own two ---
    SheetScrollBar& ScrollBar(int bar) { return bar == SB_VERT ? m_vertBar : m_horzBar; }
    const SheetScrollBar& ScrollBar(int bar) const {
        return bar == SB_VERT ? m_vertBar : m_horzBar;
    }
    int GetScrollMax(int bar) const { return bar == SB_VERT ? m_nVScrollMax : m_nHScrollMax; }

    // --- painting ---
    // The paint message: drawn through an off-screen surface into OnDraw.
    void OnPaint(Dc& target, MemDcSource* buffer = nullptr);
    // The background is never erased apart from the paint.
    bool OnEraseBkgnd() const { return true; }
    void EraseBkgnd(Dc& dc);

    // --- messages ---
    void OnHScroll(int code);
    void OnVScroll(int code);
    void OnSize(int type, int cx, int cy);
    void OnLButtonUp(unsigned flags, Point point);
    void OnKeyDown(unsigned key);
    void OnChar(unsigned ch);
    // In the client area the arrow cursor; true when handled.
    bool OnSetCursor(bool inClient);
    void OnEndInPlaceEdit(const GRID_DISPINFO& info) override;
    // The reflected click command refreshes the scroll bars.
    void OnChildNotify();

    // --- selection (does nothing while switched off) ---
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    void SelectAllCells();
    void SelectColumns(CCellID current);
    void SelectRows(CCellID current);
    void SelectCells(CCellID current);
    void OnSelecting(const CCellID& current);

    // --- virtual operations, in their order ---
    virtual int GetVirtualWidth() const;
    virtual int GetVirtualHeight() const;
    virtual std::string GetItemText(int row, int col) const;
    virtual const LogFont* GetItemFont(int row, int col) const;
    virtual void PrintPage(Dc* dc, CPrintInfo* info);
    virtual void OnInsertKey();
    virtual void OnDeleteKey();
    // screen (-1, -1): asked for by the keyboard.
    virtual void OnContextMenu(Point screen);
    virtual CCellID SetFocusCell(int row, int col);
    virtual CCellID SetFocusCell(CCellID cell);
    virtual void UpdateScrollBars();
    virtual void ResetScrollBars();
    virtual int GetScrollPos32(int bar, bool track = false) const;
    virtual bool SetScrollPos32(int bar, int pos, bool redraw = true);
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnEndEditCell(int row, int col, std::string text);
    virtual bool OnEditCell(int row, int col, unsigned key);
    virtual void CreateInPlaceEditControl(const Rect& rect, unsigned style, unsigned id, int row,
                                          int col, const std::string& text, unsigned key);
    virtual void OnDraw(Dc& dc);
    virtual bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false);
    virtual bool DrawCell(Dc& dc, int row, int col, Rect rect, bool erase = false);
    virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
    virtual void EmptyCell(CGridCell* cell, int row, int col);
    virtual void OnLButtonDown(unsigned flags, Point point);
    virtual void OnLButtonDblClk(unsigned flags, Point point);

protected:
    void SetFocusToGrid();
    bool KeyHeld(unsigned vk) const;
    void InvalidateAll();
    void RedrawHeaders(const CCellID& cell, const CCellID& other);

    // Members in the order the control declares them.
    int m_nAvgCharWidth = 0;
    COLORREF m_crTextColour;
    COLORREF m_crTextBkColour;
    COLORREF m_crBkColour;
    COLORREF m_crFixedTextColour;
    COLORREF m_crFixedBkColour;
    COLORREF m_crGridColour;
    COLORREF m_crWindowText;
    COLORREF m_crWindowColour;
    COLORREF m_cr3DFace;
    COLORREF m_crShadow;
    int m_nGridLines = GVL_BOTH;
    bool m_bEditable = true;
    bool m_bListMode = false;
    bool m_bAllowDraw = true;
    bool m_bEnableSelection = false;
    bool m_bHandleTabKey = true;
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    std::vector<unsigned> m_arRowHeights;
    std::vector<unsigned> m_arColWidths;
    int m_nMargin = 0;
    int m_nDefCellWidth = 0;
    int m_nDefCellHeight = 30;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    LogFont m_Logfont;
    // Made lazily when the rows are on demand, so reads through a const grid may fill it.
    mutable std::vector<std::vector<std::unique_ptr<CGridCell>>> m_RowData;
    int m_MouseMode = MOUSE_NOTHING;
    Point m_LeftClickDownPoint;
    Point m_LastMousePoint;
    CCellID m_LeftClickDownCell;
    CCellID m_SelectionStartCell;
    CCellID m_idCurrentCell;
    std::map<std::uint32_t, CCellID> m_SelectedCellMap;
    std::map<std::uint32_t, CCellID> m_PrevSelectedCellMap;

private:
    void OnScrollBarChanged(const SheetScrollBar& bar) override;
    // The cell when its row has been made; never makes it.
    CGridCell* MadeCell(int row, int col) const;
    void MakeRowCells(int row);
    // Empties and drops the made cells of rows [first, last).
    void EmptyRows(int first, int last);

    bool m_bRowsOnDemand = false;
    void Scroll(int bar, int code);

    GridWindow* m_window = nullptr;
    GridListener* m_owner = nullptr;
    Prompt* m_prompt = nullptr;
    unsigned m_id = 0;
    std::string m_windowName;
    SheetScrollBar m_horzBar;
    SheetScrollBar m_vertBar;
};

} // namespace kpx
