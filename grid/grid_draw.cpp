// The grid's drawing: background regions, header cells, normal cells and grid lines through Dc,
// and the redraw of single cells.
#include <algorithm>

#include "grid/grid.h"
#include "grid/grid_mem_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

// A block of cells laid out from its first pixel (left, top).
struct CellBlock {
    // Rows and columns are inclusive ranges, so a block whose last index is below its first draws
    // nothing: with zero fixed rows the corner block has lastRow -1.
    int firstRow, lastRow, firstCol, lastCol;
    int left, top;
};

// Calls fn(row, col, rect) for each cell of the block, rectangles inclusive of their last
// pixel; with a clip box, cells outside it are skipped and the walk stops past it.
template <typename RowHeight, typename ColWidth, typename Fn>
void ForEachCell(const CellBlock& b, const Rect* clip, RowHeight rowHeight, ColWidth colWidth,
                 Fn fn) {
    Rect rect;
    // Starting one pixel above top makes the first row begin exactly at top. With top 0 and
    // heights 20 and 25, the rows span 0..19 and 20..44.
    rect.bottom = b.top - 1;
    for (int row = b.firstRow; row <= b.lastRow; ++row) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + rowHeight(row) - 1;
        // Rows only grow downward, so the first row below the clip ends the walk. Rows above the
        // clip are skipped but still advance the position; columns follow the same rule against
        // the clip's left and right edges.
        if (clip && rect.top > clip->bottom)
            break;
        if (clip && rect.bottom < clip->top)
            continue;
        rect.right = b.left - 1;
        for (int col = b.firstCol; col <= b.lastCol; ++col) {
            rect.left = rect.right + 1;
            rect.right = rect.left + colWidth(col) - 1;
            if (clip && rect.left > clip->right)
                break;
            if (clip && rect.right < clip->left)
                continue;
            fn(row, col, rect);
        }
    }
}

// Calls fn(pos) with the last pixel of each row or column from first to last along one axis,
// laid out from start, for those within [lo, hi).
template <typename SizeOf, typename Fn>
void ForEachLastPixel(int first, int last, int start, int lo, int hi, SizeOf sizeOf, Fn fn) {
    // edge holds the first pixel after item i, so edge - 1 is its last pixel: start 40 with sizes
    // 50 and 60 gives 89 and 149. Positions below lo are skipped, and the first one at or past hi
    // stops the walk.
    int edge = start;
    for (int i = first; i <= last; ++i) {
        edge += sizeOf(i);
        if (edge - 1 < lo)
            continue;
        if (edge - 1 >= hi)
            break;
        fn(edge - 1);
    }
}

} // namespace

namespace {

// Puts back the attributes a cell drawing changes. Restoring only what changed keeps the
// backend's font and pen caches warm from cell to cell, where a whole saved state would
// reset them for every cell.
class CellDcState {
public:
    // Records the pen, brush, font, text colour, background colour and background mode as they are
    // at construction. The destructor compares each with the context's current value and reselects
    // only the ones that differ.
    explicit CellDcState(Dc& dc)
        : m_dc(dc), m_pen(dc.GetCurrentPen()), m_brush(dc.GetCurrentBrush()),
          m_font(dc.GetCurrentFont()), m_textColor(dc.GetTextColor()), m_bkColor(dc.GetBkColor()),
          m_bkMode(dc.GetBkMode()) {}
    ~CellDcState() {
        if (!(m_dc.GetCurrentPen() == m_pen)) {
            m_dc.SelectObject(m_pen);
        }
        if (!(m_dc.GetCurrentBrush() == m_brush)) {
            m_dc.SelectObject(m_brush);
        }
        if (!(m_dc.GetCurrentFont() == m_font)) {
            m_dc.SelectObject(m_font);
        }
        if (m_dc.GetTextColor() != m_textColor) {
            m_dc.SetTextColor(m_textColor);
        }
        if (m_dc.GetBkColor() != m_bkColor) {
            m_dc.SetBkColor(m_bkColor);
        }
        if (m_dc.GetBkMode() != m_bkMode) {
            m_dc.SetBkMode(m_bkMode);
        }
    }
    CellDcState(const CellDcState&) = delete;
    CellDcState& operator=(const CellDcState&) = delete;

private:
    Dc& m_dc;
    LogPen m_pen;
    LogBrush m_brush;
    LogFont m_font;
    COLORREF m_textColor;
    COLORREF m_bkColor;
    int m_bkMode;
};

void SelectFontIfNew(Dc& dc, const LogFont& font) {
    if (!(dc.GetCurrentFont() == font)) {
        dc.SelectObject(font);
    }
}

} // namespace

// OnDraw paints into the surface that mem hands out, which is built over target and the optional
// buffer, rather than into target itself.
void CGrid::OnPaint(Dc& target, MemDcSource* buffer) {
    XCMemDC mem(target, buffer);
    OnDraw(mem.Get());
}

// Later fills paint over earlier ones. The whole clip box gets the grid background, then the
// header-column strip down to the visible cells' bottom, then the header-row strip across to their
// right, and last the scrollable cells get the cell background.
void CGrid::EraseBkgnd(Dc& dc) {
    Rect clip;
    dc.GetClipBox(&clip);
    Rect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();

    dc.FillRect(clip, SolidBrush(m_crBkColour));
    if (clip.left < fixedWidth && clip.top < visible.bottom) {
        dc.FillRect(Rect{clip.left, clip.top, fixedWidth, visible.bottom},
                    SolidBrush(m_crFixedBkColour));
    }
    if (clip.top < fixedHeight && fixedWidth < clip.right && clip.left < visible.right) {
        dc.FillRect(Rect{fixedWidth - 1, clip.top, visible.right, fixedHeight},
                    SolidBrush(m_crFixedBkColour));
    }
    // Clamping to the header sizes keeps the cell fill off the header strips just painted. The
    // result is empty when the clip lies wholly in the headers or outside the cells.
    Rect cells = visible.Intersect(clip);
    cells.left = std::max(cells.left, fixedWidth);
    cells.top = std::max(cells.top, fixedHeight);
    if (!cells.IsRectEmpty()) {
        dc.FillRect(cells, SolidBrush(m_crTextBkColour));
    }
}

void CGrid::OnDraw(Dc& dc) {
    Rect clip;
    // Without a clip box no cell can be tested against it, so nothing is drawn; otherwise the
    // background is laid before any cell.
    if (dc.GetClipBox(&clip) == RGN_ERROR) {
        return;
    }
    EraseBkgnd(dc);

    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const CCellID topLeft = GetTopleftNonFixedCell();
    Rect visibleArea;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visibleArea);

    // Most cells use the grid font; with it selected up front they need no font change.
    const LogFont savedFont = dc.GetCurrentFont();
    SelectFontIfNew(dc, m_Logfont);

    auto rowHeight = [this](int row) { return GetRowHeight(row); };
    auto colWidth = [this](int col) { return GetColumnWidth(col); };
    auto fixedCell = [&](int row, int col, const Rect& rect) {
        DrawFixedCell(dc, row, col, rect, false);
    };
    // The corner, without clip tests; then the header columns of the visible rows, the header
    // rows of the visible columns and the scrollable cells.
    ForEachCell({0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0}, nullptr, rowHeight, colWidth,
                fixedCell);
    // Scrollable rows start at topLeft.row but are laid out from fixedHeight, so rows scrolled off
    // the top are never walked.
    ForEachCell({topLeft.row, visible.maxRow, 0, m_nFixedCols - 1, 0, fixedHeight}, &clip,
                rowHeight, colWidth, fixedCell);
    ForEachCell({0, m_nFixedRows - 1, topLeft.col, visible.maxCol, fixedWidth, 0}, &clip, rowHeight,
                colWidth, fixedCell);
    ForEachCell({topLeft.row, visible.maxRow, topLeft.col, visible.maxCol, fixedWidth, fixedHeight},
                &clip, rowHeight, colWidth,
                [&](int row, int col, const Rect& rect) { DrawCell(dc, row, col, rect, false); });

    // Grid lines on the last pixel of each scrollable column and row, never through headers.
    dc.SelectObject(LogPen{PS_SOLID, 0, m_crGridColour});
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        // Vertical lines run from the bottom of the header rows to the bottom of the visible
        // cells, and only for x inside [clip.left, clip.right).
        ForEachLastPixel(topLeft.col, visible.maxCol, fixedWidth, clip.left, clip.right, colWidth,
                         [&](int x) {
                             dc.MoveTo(x, fixedHeight);
                             dc.LineTo(x, visibleArea.bottom);
                         });
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        ForEachLastPixel(topLeft.row, visible.maxRow, fixedHeight, clip.top, clip.bottom, rowHeight,
                         [&](int y) {
                             dc.MoveTo(fixedWidth, y);
                             dc.LineTo(visibleArea.right, y);
                         });
    }
    // Selecting the null pen releases the grid-line pen. Putting back the font saved at entry
    // means the context leaves OnDraw with the font it arrived with.
    dc.SelectStockObject(NULL_PEN);
    SelectFontIfNew(dc, savedFont);
}

// Returns false when drawing is switched off or there is no cell at (row, col). The background is
// filled only for a cell with its own colour or when erase is asked, and never when printing.
bool CGrid::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    if (!m_bAllowDraw) {
        return false;
    }
    const CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    const std::string text = GetItemText(row, col);
    if ((cell->bkColor != CLR_DEFAULT || erase) && !dc.IsPrinting()) {
        dc.FillRect(rect,
                    SolidBrush(cell->bkColor == CLR_DEFAULT ? m_crFixedBkColour : cell->bkColor));
    }
    dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? m_crFixedTextColour : cell->fgColor);

    // The snapshot is taken after the text colour is set, so its restore undoes the font, pen and
    // background-mode changes below but leaves that text colour in place.
    CellDcState keep(dc);
    const LogFont* font = GetItemFont(row, col);
    if (font == nullptr) {
        font = &m_Logfont;
    }
    // A header cell in the focus row or focus column is drawn semi-bold: with focus at (5, 3),
    // both (5, 0) and (0, 3) qualify. A font already at that weight is used as it is.
    const bool focusLine = m_idCurrentCell.row == row || m_idCurrentCell.col == col;
    if (focusLine && font->weight != kFocusHeaderWeight) {
        LogFont bold = *font;
        bold.weight = kFocusHeaderWeight;
        SelectFontIfNew(dc, bold);
    } else {
        SelectFontIfNew(dc, *font);
    }

    // The raised edge marks the focus headers only while the focus cell is valid. Every other
    // header gets a light top-left line pair and a dark bottom-right line pair.
    if (IsValid(m_idCurrentCell) && focusLine) {
        dc.DrawEdge(&rect, EDGE_RAISED, BF_RECT);
    } else {
        dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.left, rect.top);
        dc.LineTo(rect.left, rect.bottom);
        dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.right, rect.bottom);
        dc.LineTo(rect.left, rect.bottom);
    }
    // One pixel comes off for the border, then the margin comes off the left and right, before the
    // text is drawn with the cell's format flags.
    rect.DeflateRect(1, 1);

    dc.SetBkMode(TRANSPARENT);
    rect.DeflateRect(m_nMargin, 0);
    dc.DrawText(text, &rect, cell->format);
    return true;
}

bool CGrid::DrawCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    if (!m_bAllowDraw) {
        return false;
    }
    const CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    const std::string text = GetItemText(row, col);
    const unsigned state = cell->state;
    const COLORREF background = cell->bkColor == CLR_DEFAULT ? m_crTextBkColour : cell->bkColor;
    const COLORREF foreground = cell->fgColor == CLR_DEFAULT ? m_crTextColour : cell->fgColor;
    // Any resolved colour turns erase on. In effect the fill happens exactly when the cell or the
    // grid default supplies a colour, whatever erase was passed in as.
    if (background != CLR_DEFAULT) {
        erase = true;
    }
    // A background left as "default" has no colour to fill with.
    const bool fill = erase && background != CLR_DEFAULT;

    CellDcState keep(dc);
    dc.SetBkMode(TRANSPARENT);
    const bool printing = dc.IsPrinting();
    if ((state & GIS_FOCUSED) && !printing) {
        if (fill) {
            dc.FillRect(rect, SolidBrush(background));
        }
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(rect);
        // The second rectangle, one pixel inside the first, gives a two-pixel frame. rect stays
        // deflated, so the drop frame and the text sit inside that frame.
        rect.DeflateRect(1, 1);
        dc.Rectangle(rect);
        dc.SetTextColor(foreground);
    } else if ((state & GIS_SELECTED) && !printing) {
        dc.FillSolidRect(rect, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        if (fill) {
            dc.FillRect(rect, SolidBrush(background));
        }
        dc.SetTextColor(foreground);
    }
    if ((state & GIS_DROPHILITED) && !printing) {
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(rect);
    }

    const LogFont* font = GetItemFont(row, col);
    SelectFontIfNew(dc, font != nullptr ? *font : m_Logfont);
    rect.DeflateRect(m_nMargin, 0);
    dc.DrawText(text, &rect, cell->format);
    return true;
}

// Fails when drawing is off, the cell is out of view or its rectangle cannot be had. With no
// context given, one is asked from the window; if none comes, the cell is invalidated for the next
// paint and the call still returns true.
bool CGrid::RedrawCell(int row, int col, Dc* dc) {
    if (!m_bAllowDraw || !IsCellVisible(row, col)) {
        return false;
    }
    Rect rect;
    if (!GetCellRect(row, col, &rect)) {
        return false;
    }
    std::unique_ptr<Dc> own;
    if (dc == nullptr) {
        own = m_window->GetDC();
        if (!own) {
            InvalidateCellRect(CCellID(row, col));
            return true;
        }
        dc = own.get();
    }
    // A cell in a header row or a header column goes to DrawFixedCell. Both draws are told to
    // erase, because nothing clears the cell's old pixels here.
    if (row < m_nFixedRows || col < m_nFixedCols) {
        DrawFixedCell(*dc, row, col, rect, true);
    } else {
        DrawCell(*dc, row, col, rect, true);
    }
    return true;
}

bool CGrid::InvalidateCellRect(const CCellID& cell) {
    if (m_window == nullptr || !m_bAllowDraw || !IsCellVisible(cell)) {
        return false;
    }
    Rect rect;
    if (!GetCellRect(cell, &rect)) {
        return false;
    }
    // Cell rectangles include their last pixel, so right and bottom grow by one for the
    // invalidated area to cover it.
    rect.right += 1;
    rect.bottom += 1;
    m_window->Invalidate(&rect);
    return true;
}

} // namespace kpx
