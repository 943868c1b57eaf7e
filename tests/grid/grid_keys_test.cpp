// The key table: where each key moves the focus, the page rows and the follow-up scrolling.
#include <gtest/gtest.h>

#include "grid/grid_codes.h"
#include "grid/grid_keys.h"

namespace kpx {
namespace {

using Kind = KeyMove::Kind;

// 10 x 5 cells, one fixed row and column: scrollable rows 1..9, columns 1..4.
constexpr GridShape kShape{10, 5, 1, 1};

// Each case feeds PlanKey one key on the 10 x 5 shape with one fixed row and one fixed column. Tab
// walks along the row and wraps to column 1 of the next row, setting wrapped. At the last cell it
// returns Default with the focus unchanged. Arrows clamp at the first or last scrollable cell and
// still return Move, never Default.
TEST(GridKeyTable, MovesOfEachKey) {
    struct Case {
        const char* name;
        unsigned key;
        bool shift;
        CCellID focus;
        Kind kind;
        CCellID next;
        bool wrapped;
        // The scroll code expected before the move, as with SB_TOP for Home; -1 means the key asks
        // for no scroll first.
        int scrollFirst;
    };
    // Page keys return Paged with the focus unchanged, because the new row depends on how far the
    // grid scrolls. Insert and Delete get kinds of their own, and letters and Enter fall through
    // as Default.
    const Case cases[] = {
        {"tab", VK_TAB, false, {3, 2}, Kind::Move, {3, 3}, false, -1},
        {"tab wraps", VK_TAB, false, {3, 4}, Kind::Move, {4, 1}, true, -1},
        {"tab at the last cell", VK_TAB, false, {9, 4}, Kind::Default, {9, 4}, false, -1},
        {"shift tab", VK_TAB, true, {3, 2}, Kind::Move, {3, 1}, false, -1},
        {"shift tab wraps", VK_TAB, true, {3, 1}, Kind::Move, {2, 4}, true, -1},
        {"shift tab at the first cell", VK_TAB, true, {1, 1}, Kind::Default, {1, 1}, false, -1},
        {"left", VK_LEFT, false, {3, 3}, Kind::Move, {3, 2}, false, -1},
        {"left stops at the header", VK_LEFT, false, {3, 1}, Kind::Move, {3, 1}, false, -1},
        {"up", VK_UP, false, {4, 2}, Kind::Move, {3, 2}, false, -1},
        {"up stops at the header", VK_UP, false, {1, 2}, Kind::Move, {1, 2}, false, -1},
        {"right", VK_RIGHT, false, {3, 3}, Kind::Move, {3, 4}, false, -1},
        {"right stops at the last", VK_RIGHT, false, {3, 4}, Kind::Move, {3, 4}, false, -1},
        {"down", VK_DOWN, false, {3, 2}, Kind::Move, {4, 2}, false, -1},
        {"down stops at the last", VK_DOWN, false, {9, 2}, Kind::Move, {9, 2}, false, -1},
        {"home", VK_HOME, false, {5, 3}, Kind::Move, {1, 3}, false, SB_TOP},
        {"end", VK_END, false, {5, 3}, Kind::Move, {9, 3}, false, SB_BOTTOM},
        {"page up", VK_PRIOR, false, {5, 3}, Kind::Paged, {5, 3}, false, SB_PAGEUP},
        {"page down", VK_NEXT, false, {5, 3}, Kind::Paged, {5, 3}, false, SB_PAGEDOWN},
        {"insert", VK_INSERT, false, {5, 3}, Kind::Insert, {5, 3}, false, -1},
        {"delete", VK_DELETE, false, {5, 3}, Kind::Delete, {5, 3}, false, -1},
        {"a letter", 'A', false, {5, 3}, Kind::Default, {5, 3}, false, -1},
        {"enter", VK_RETURN, false, {5, 3}, Kind::Default, {5, 3}, false, -1},
    };
    for (const Case& c : cases) {
        // PlanKey gets only the key, the shift state, the focus and the shape, so this table needs
        // no window.
        const KeyMove m = PlanKey(c.key, c.shift, c.focus, kShape);
        // The case name goes with each failure so that a broken row of the table can be found.
        EXPECT_EQ(m.kind, c.kind) << c.name;
        EXPECT_EQ(m.next, c.next) << c.name;
        EXPECT_EQ(m.wrapped, c.wrapped) << c.name;
        EXPECT_EQ(m.scrollFirst, c.scrollFirst) << c.name;
    }
}

// PagedRow moves the focus by however far the top row moved, clamped to the scrollable rows 1..9.
// Down: 3 + (5 - 1) = 7, and 6 + 4 = 10 clamps to 9. Up: 8 + (2 - 5) = 5, and 3 + (1 - 5) = -1
// clamps to 1. When the top row did not move, the focus jumps to the last row going down or the
// first scrollable row going up.
TEST(GridKeyTable, PageKeysFollowTheTopRow) {
    struct Case {
        bool down;
        int focus;
        int before;
        int after;
        int expected;
    };
    const Case cases[] = {
        {true, 3, 1, 5, 7},  // by the change of the top row
        {true, 6, 1, 5, 9},  // not past the last row
        {true, 3, 4, 4, 9},  // a grid that did not scroll: the last row
        {false, 8, 5, 2, 5}, // up by the change
        {false, 3, 5, 1, 1}, // not into the headers
        {false, 6, 1, 1, 1}, // did not scroll: the first scrollable row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PagedRow(c.down, c.focus, c.before, c.after, kShape), c.expected)
            << c.down << " " << c.focus << " " << c.before << "->" << c.after;
    }
}

// FollowUpFor picks the one-line scroll that follows making the new focus visible. Arrows scroll
// their own bar one line. A wrapping Tab scrolls one line vertically and sets the horizontal
// position to zero, or to the maximum for Shift+Tab. Page and Home keys give -1 for both the bar
// and the code, meaning no follow-up.
TEST(GridKeyTable, FollowUpStepAfterEnsureVisible) {
    using Horz = FollowUpScroll::Horz;
    struct Case {
        unsigned key;
        bool shift;
        bool wrapped;
        int bar;
        int code;
        // What happens to the horizontal position after the step: Keep leaves it, while Zero and
        // Maximum move it to either end.
        Horz horz;
    };
    const Case cases[] = {
        {VK_LEFT, false, false, SB_HORZ, SB_LINELEFT, Horz::Keep},
        {VK_UP, false, false, SB_VERT, SB_LINEUP, Horz::Keep},
        {VK_RIGHT, false, false, SB_HORZ, SB_LINERIGHT, Horz::Keep},
        {VK_DOWN, false, false, SB_VERT, SB_LINEDOWN, Horz::Keep},
        {VK_TAB, false, true, SB_VERT, SB_LINEDOWN, Horz::Zero},
        {VK_TAB, true, true, SB_VERT, SB_LINEUP, Horz::Maximum},
        {VK_TAB, false, false, SB_HORZ, SB_LINERIGHT, Horz::Keep},
        {VK_TAB, true, false, SB_HORZ, SB_LINELEFT, Horz::Keep},
        {VK_NEXT, false, false, -1, -1, Horz::Keep},
        {VK_HOME, false, false, -1, -1, Horz::Keep},
    };
    for (const Case& c : cases) {
        // Only the key, shift and the wrapped flag from PlanKey decide the step, so no focus or
        // shape is passed.
        const FollowUpScroll f = FollowUpFor(c.key, c.shift, c.wrapped);
        EXPECT_EQ(f.bar, c.bar) << c.key;
        EXPECT_EQ(f.code, c.code) << c.key;
        EXPECT_EQ(f.horz, c.horz) << c.key;
    }
}

} // namespace
} // namespace kpx
