// The grid's geometry: the top-left cell, visible ranges, cell origins and rectangles, the hit
// test and making a cell visible. All in client pixels.
#include <algorithm>

#include "grid/grid.h"

namespace kpx {

namespace {

// The row or column under pos along one axis: a fixed one inside the fixed band (when
// allowed), else a scrollable one counted from the first visible; -1 for none.
template <typename SizeOf>
int IndexAt(int pos, bool allowFixed, int fixedCount, int firstScrollable, int count,
            int fixedExtent, SizeOf sizeOf) {
    if (pos < 0 || (!allowFixed && pos < fixedExtent))
        return -1;
    const bool inFixed = pos < fixedExtent;
    int edge = inFixed ? 0 : fixedExtent;
    const int last = inFixed ? fixedCount : count;
    for (int i = inFixed ? 0 : firstScrollable; i < last; ++i) {
        edge += sizeOf(i);
        if (edge > pos)
            return i;
    }
    return -1;
}

// The last row or column from first on that lies wholly before limit along one axis (at
// least the first one reached).
template <typename SizeOf>
int LastWhole(int first, int count, int start, int limit, SizeOf sizeOf) {
    int edge = start;
    int i = first;
    for (; i < count; ++i) {
        edge += sizeOf(i);
        if (edge >= limit)
            break;
    }
    int last = std::min(i, count - 1);
    if (last > 0 && edge > limit)
        --last;
    return last;
}

} // namespace

CCellID CGrid::GetTopleftNonFixedCell() const {
    const int vert = GetScrollPos32(SB_VERT);
    const int horz = GetScrollPos32(SB_HORZ);
    // The first column whose start is at or beyond the position: one the position cuts into
    // is not shown.
    int col = m_nFixedCols;
    int right = 0;
    while (right < horz && col < m_nCols - 1) {
        right += GetColumnWidth(col++);
    }
    int row = m_nFixedRows;
    int bottom = 0;
    while (bottom < vert && row < m_nRows - 1) {
        bottom += GetRowHeight(row++);
    }
    return {row, col};
}

CCellRange CGrid::GetVisibleNonFixedCellRange(Rect* area) const {
    const Rect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();

    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    const int maxRow = std::min(row, m_nRows - 1);

    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    const int maxCol = std::min(col, m_nCols - 1);

    if (area != nullptr) {
        *area = Rect{0, 0, right, bottom};
    }
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

CCellRange CGrid::GetUnobstructedNonFixedCellRange() const {
    const Rect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();

    const int maxRow = LastWhole(topLeft.row, m_nRows, GetFixedRowHeight(), client.bottom,
                                 [this](int row) { return GetRowHeight(row); });
    const int maxCol = LastWhole(topLeft.col, m_nCols, GetFixedColumnWidth(), client.right,
                                 [this](int col) { return GetColumnWidth(col); });
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

bool CGrid::GetCellOrigin(int row, int col, Point* origin) const {
    if (!IsValid(row, col) || origin == nullptr) {
        return false;
    }
    CCellID topLeft;
    if (row >= m_nFixedRows || col >= m_nFixedCols) {
        topLeft = GetTopleftNonFixedCell();
    }
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col)) {
        return false;
    }
    int x = 0;
    if (col < m_nFixedCols) {
        for (int c = 0; c < col; ++c) {
            x += GetColumnWidth(c);
        }
    } else {
        x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < col; ++c) {
            x += GetColumnWidth(c);
        }
    }
    int y = 0;
    if (row < m_nFixedRows) {
        for (int r = 0; r < row; ++r) {
            y += GetRowHeight(r);
        }
    } else {
        y = GetFixedRowHeight();
        for (int r = topLeft.row; r < row; ++r) {
            y += GetRowHeight(r);
        }
    }
    *origin = {x, y};
    return true;
}

bool CGrid::GetCellRect(int row, int col, Rect* rect) const {
    Point origin;
    if (rect == nullptr || !GetCellOrigin(row, col, &origin)) {
        return false;
    }
    *rect = Rect{origin.x, origin.y, origin.x + GetColumnWidth(col) - 1,
                 origin.y + GetRowHeight(row) - 1};
    return true;
}

bool CGrid::IsCellVisible(int row, int col) const {
    if (m_window == nullptr) {
        return false;
    }
    Point origin;
    if (!GetCellOrigin(row, col, &origin)) {
        return false;
    }
    // A cell cut off at the right or bottom edge counts as visible.
    const Rect client = GetClientRect();
    return origin.x < client.right && origin.y < client.bottom;
}

void CGrid::EnsureVisible(int row, int col) {
    const CCellRange visible = GetVisibleNonFixedCellRange();
    for (int right = col - visible.maxCol; right > 0; --right) {
        OnHScroll(SB_LINERIGHT);
    }
    for (int left = visible.minCol - col; left > 0; --left) {
        OnHScroll(SB_LINELEFT);
    }
    for (int down = row - visible.maxRow; down > 0; --down) {
        OnVScroll(SB_LINEDOWN);
    }
    for (int up = visible.minRow - row; up > 0; --up) {
        OnVScroll(SB_LINEUP);
    }
    // One more line when only a part of the cell shows.
    Rect cell;
    if (!GetCellRect(row, col, &cell)) {
        return;
    }
    const Rect client = GetClientRect();
    if (cell.right > client.right) {
        OnHScroll(SB_LINERIGHT);
    }
    if (cell.bottom > client.bottom) {
        OnVScroll(SB_LINEDOWN);
    }
}

CCellID CGrid::GetCellFromPt(Point point, bool allowFixed) const {
    const CCellID topLeft = GetTopleftNonFixedCell();
    auto rowHeight = [this](int row) { return GetRowHeight(row); };
    auto colWidth = [this](int col) { return GetColumnWidth(col); };
    CCellID cell;
    cell.col = IndexAt(point.x, allowFixed, m_nFixedCols, topLeft.col, m_nCols,
                       GetFixedColumnWidth(), colWidth);
    cell.row = IndexAt(point.y, allowFixed, m_nFixedRows, topLeft.row, m_nRows, GetFixedRowHeight(),
                       rowHeight);
    return cell;
}

} // namespace kpx
