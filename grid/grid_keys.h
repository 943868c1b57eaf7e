// The key table of the grid: where a key moves the focus cell and which scrolling goes with it.
#pragma once

#include "grid/cell_id.h"

namespace kpx {

struct GridShape {
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    int fixedCols = 0;
};

struct KeyMove {
    enum class Kind {
        Default, // the key is not the grid's (or cannot move): default handling
        Move,    // next is the new focus
        Paged,   // next.row follows the vertical page scroll (PagedRow)
        Insert,
        Delete,
    };
    Kind kind = Kind::Default;
    CCellID next;
    // A vertical scroll code sent before the move (page keys, Home, End); -1 none.
    int scrollFirst = -1;
    // Tab or Shift+Tab went on to another row.
    bool wrapped = false;
};

// The focus must be a valid cell of the shape.
KeyMove PlanKey(unsigned key, bool shift, CCellID focus, const GridShape& shape);

// The focus row after a page key scrolled the top-left row from topBefore to topAfter.
int PagedRow(bool down, int focusRow, int topBefore, int topAfter, const GridShape& shape);

// The step that follows EnsureVisible when the new focus was out of view.
struct FollowUpScroll {
    int bar = -1; // SB_HORZ or SB_VERT; -1 none
    int code = -1;
    enum class Horz { Keep, Zero, Maximum } horz = Horz::Keep;
};
FollowUpScroll FollowUpFor(unsigned key, bool shift, bool wrapped);

} // namespace kpx
