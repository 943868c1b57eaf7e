// The grid's input state machine: clicks, mouse modes, keys, typing, editing through the
// in-place editor and the end-of-edit notice, and the faults a careless port would have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/grid.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx {
namespace {

using test::FakeEditControl;
using test::FakeGridParent;
using test::FakeGridWindow;
using test::RecordingListener;

// Records the hooks the tables override.
class HookGrid : public CGrid {
public:
    // Each hook records its arguments; the two edit hooks below also forward to CGrid, so the grid
    // still stores the text and reacts to the notice.
    void OnFixedRowClick(CCellID& cell) override { fixedRowClicks.push_back(cell); }
    void OnFixedColumnClick(CCellID& cell) override { fixedColumnClicks.push_back(cell); }
    void OnEndEditCell(int row, int col, std::string text) override {
        ended.push_back({row, col, text});
        CGrid::OnEndEditCell(row, col, std::move(text));
    }
    void OnEndInPlaceEdit(const GRID_DISPINFO& info) override {
        notices.push_back(info);
        CGrid::OnEndInPlaceEdit(info);
    }
    void OnInsertKey() override { ++inserts; }
    void OnDeleteKey() override { ++deletes; }

    struct Ended {
        int row;
        int col;
        std::string text;
    };
    std::vector<CCellID> fixedRowClicks;
    std::vector<CCellID> fixedColumnClicks;
    std::vector<Ended> ended;
    std::vector<GRID_DISPINFO> notices;
    int inserts = 0;
    int deletes = 0;
};

// 30 x 6 cells of 20 x 50 under one fixed row and column in a 300 x 200 client area.
struct InputRig {
    // Matches the geometry of the geometry tests but owns the grid by value. The focus field is
    // written directly rather than through SetFocus, so focusTaken starts at 0 and no editor is
    // notified.
    explicit InputRig(unsigned id = 100, int rows = 30, int cols = 6) {
        grid.Create(Rect{0, 0, 300, 200}, "grid", &parent, id);
        window = parent.windows.back().get();
        grid.SetRowCount(rows);
        grid.SetColumnCount(cols);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < rows; ++r) {
            grid.SetRowHeight(r, 20);
        }
        for (int c = 0; c < cols; ++c) {
            grid.SetColumnWidth(c, 50);
        }
        grid.ResetScrollBars();
        grid.SetOwner(&listener);
        window->focus = FakeGridWindow::Focus::Grid;
    }
    // A point inside a cell on the unscrolled grid.
    static Point At(int row, int col) { return {col * 50 + 10, row * 20 + 5}; }
    // A press followed by a release at the same point, with no movement between them.
    void Click(Point p, unsigned flags = MK_LBUTTON) {
        grid.OnLButtonDown(flags, p);
        grid.OnLButtonUp(0, p);
    }
    FakeEditControl* Editor() const { return window->Editor(); }

    // The parent is declared first because the constructor body passes it to Create; members are
    // destroyed in reverse order, so the grid goes before the listener and the parent.
    FakeGridParent parent;
    RecordingListener listener;
    HookGrid grid;
    FakeGridWindow* window = nullptr;
};

// A press on a cell that is not the focus moves the focus there, selects cells and captures the
// mouse; the release ends that mode and opens no editor.
TEST(GridMouse, FirstClickMovesTheFocusSecondOpensTheEditor) {
    InputRig rig;
    rig.grid.SetItemText(3, 2, "1.25");
    rig.grid.OnLButtonDown(MK_LBUTTON, InputRig::At(3, 2));
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(3, 2));
    EXPECT_TRUE(rig.grid.GetItemState(3, 2) & GIS_FOCUSED);
    EXPECT_EQ(rig.grid.GetMouseMode(), MOUSE_SELECT_CELLS);
    EXPECT_TRUE(rig.window->captured);
    rig.grid.OnLButtonUp(0, InputRig::At(3, 2));
    EXPECT_EQ(rig.grid.GetMouseMode(), MOUSE_NOTHING);
    EXPECT_FALSE(rig.window->captured);
    EXPECT_EQ(rig.Editor(), nullptr);

    // The click command is posted to the owner.
    EXPECT_TRUE(rig.listener.commands.empty());
    // The click command only reaches the owner once the posted task runs, with the grid's id 100
    // and code 0.
    rig.window->RunPosted();
    ASSERT_EQ(rig.listener.commands.size(), 1u);
    EXPECT_EQ(rig.listener.commands[0].id, 100);
    EXPECT_EQ(rig.listener.commands[0].code, 0);

    // A press on the focus cell prepares an edit instead, and the release opens the editor with
    // VK_LBUTTON as its first key.
    rig.grid.OnLButtonDown(MK_LBUTTON, InputRig::At(3, 2));
    EXPECT_EQ(rig.grid.GetMouseMode(), MOUSE_PREPARE_EDIT);
    EXPECT_TRUE(rig.window->captured);
    rig.grid.OnLButtonUp(0, InputRig::At(3, 2));
    ASSERT_NE(rig.Editor(), nullptr);
    const EditorRequest& request = rig.window->requests.back();
    EXPECT_EQ(request.firstKey, VK_LBUTTON);
    EXPECT_EQ(request.id, IDC_INPLACE_EDIT);
    // Column 2 starts at x = 100 and row 3 at y = 60; the rectangle is inclusive, so it is 49 x
    // 19.
    EXPECT_EQ(request.rect, (Rect{100, 60, 149, 79}));
    EXPECT_EQ(rig.Editor()->text, "1.25");
    EXPECT_EQ(rig.Editor()->selStart, 4); // caret after the text
    EXPECT_EQ(rig.Editor()->selEnd, 4);
    EXPECT_FALSE(rig.Editor()->logic->LeavesOnArrows());
}

TEST(GridMouse, HeaderClicksMoveTheFocusToTheFirstScrollableCell) {
    // Five 50-pixel columns cover only 250 pixels, so x = 295 lies outside every cell.
    InputRig rig(100, 30, 5); // 250 pixels wide: grey at the right
    // A click on header row 0, column 3 fires the fixed-row hook and moves the focus to row 1, the
    // first scrollable row, of that column.
    rig.Click(InputRig::At(0, 3));
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(1, 3));
    ASSERT_EQ(rig.grid.fixedRowClicks.size(), 1u);
    EXPECT_EQ(rig.grid.fixedRowClicks[0], CCellID(0, 3));
    EXPECT_TRUE(rig.grid.fixedColumnClicks.empty());

    // A header-column click similarly moves the focus to column 1 of its row.
    rig.Click(InputRig::At(4, 0));
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(4, 1));
    ASSERT_EQ(rig.grid.fixedColumnClicks.size(), 1u);

    // Outside every cell nothing happens.
    rig.Click(Point{295, 100});
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(4, 1));
}

// After a click focuses (2, 2), a double click there opens an editor; the same sequence on a
// header cell opens none.
TEST(GridMouse, DoubleClickOnAScrollableCellEdits) {
    InputRig rig;
    rig.Click(InputRig::At(2, 2));
    rig.grid.OnLButtonDblClk(MK_LBUTTON, InputRig::At(2, 2));
    ASSERT_NE(rig.Editor(), nullptr);
    EXPECT_EQ(rig.window->requests.back().row, 2);

    InputRig header;
    header.Click(InputRig::At(0, 2));
    header.grid.OnLButtonDblClk(MK_LBUTTON, InputRig::At(0, 2));
    EXPECT_EQ(header.Editor(), nullptr);
}

TEST(GridMouse, AModeLeftByALostReleaseIsResetByTheNextPress) {
    struct Case {
        const char* name;
        Point nextPress;
    };
    // A press on the focus cell whose release never arrives: the press captures the mouse,
    // and the next press, anywhere, starts afresh, so typing opens the editor again.
    for (const Case& c :
         {Case{"another cell", InputRig::At(5, 3)}, Case{"outside every cell", Point{295, 150}}}) {
        // The first click focuses (2, 2); the second press there enters the prepare-edit mode and
        // is left without its release.
        InputRig rig(100, 30, 5);
        rig.Click(InputRig::At(2, 2));
        rig.grid.OnLButtonDown(MK_LBUTTON, InputRig::At(2, 2));
        ASSERT_EQ(rig.grid.GetMouseMode(), MOUSE_PREPARE_EDIT) << c.name;
        EXPECT_TRUE(rig.window->captured) << c.name;

        // The next press clears the pending edit, so its release opens nothing, yet typing '7'
        // still opens exactly one editor.
        rig.grid.OnLButtonDown(MK_LBUTTON, c.nextPress);
        EXPECT_NE(rig.grid.GetMouseMode(), MOUSE_PREPARE_EDIT) << c.name;
        rig.grid.OnLButtonUp(0, c.nextPress);
        EXPECT_TRUE(rig.window->requests.empty()) << c.name; // that release edits nothing
        rig.grid.OnChar('7');
        EXPECT_EQ(rig.window->requests.size(), 1u) << c.name;
    }
}

// With the focus in another window, a resize must not call SetFocus, whether the grid is visible
// or hidden.
TEST(GridFaults, ResizeNeverTakesTheFocusFromAnotherWindow) {
    InputRig rig;
    rig.window->FocusElsewhere();
    rig.window->focusTaken = 0;
    rig.grid.OnSize(0, 300, 200);
    EXPECT_EQ(rig.window->focusTaken, 0);

    InputRig hidden;
    hidden.window->visible = false;
    hidden.window->FocusElsewhere();
    hidden.window->focusTaken = 0;
    hidden.grid.OnSize(0, 10, 10);
    EXPECT_EQ(hidden.window->focusTaken, 0);
    EXPECT_EQ(hidden.window->focus, FakeGridWindow::Focus::Other);
}

// Typing '4' opens an editor that holds the focus. The resize hands the focus back to the grid,
// which ends the edit through OnKillFocus and stores "4".
TEST(GridFaults, ResizeEndsAnEditInTheGridsOwnEditor) {
    InputRig rig;
    rig.grid.SetFocusCell(2, 2);
    rig.grid.OnChar('4');
    ASSERT_TRUE(rig.window->EditorHasFocus());
    rig.grid.OnSize(0, 250, 150);
    EXPECT_TRUE(rig.window->HasFocus());
    ASSERT_EQ(rig.grid.ended.size(), 1u);
    EXPECT_EQ(rig.grid.GetItemText(2, 2), "4");
}

TEST(GridFaults, EditingNoCellScrollsNothing) {
    // Twelve columns make the grid scroll across too. Since no cell has the focus, typing, editing
    // (-1, -1) or row 30 (one past the last) all fail and leave both scroll positions alone.
    InputRig rig(100, 30, 12);
    rig.grid.SetScrollPos32(SB_VERT, 200);
    rig.grid.SetScrollPos32(SB_HORZ, 50);
    ASSERT_EQ(rig.grid.GetFocusCell(), CCellID());
    rig.grid.OnChar('7');
    EXPECT_FALSE(rig.grid.OnEditCell(-1, -1, '7'));
    EXPECT_FALSE(rig.grid.OnEditCell(30, 1, '7'));
    EXPECT_EQ(rig.grid.GetScrollPos32(SB_VERT), 200);
    EXPECT_EQ(rig.grid.GetScrollPos32(SB_HORZ), 50);
    EXPECT_TRUE(rig.window->requests.empty());
}

TEST(GridFaults, NoEditorForReadOnlyCellsOrALockedGrid) {
    InputRig rig;
    rig.grid.SetFocusCell(2, 2);
    // A read-only cell refuses the edit, and so does any cell once the grid is not editable.
    rig.grid.SetItemState(2, 2, GIS_FOCUSED | GIS_READONLY);
    EXPECT_FALSE(rig.grid.OnEditCell(2, 2, '1'));
    rig.grid.SetItemState(2, 2, GIS_FOCUSED);
    rig.grid.SetEditable(false);
    EXPECT_FALSE(rig.grid.OnEditCell(2, 2, '1'));
    EXPECT_TRUE(rig.window->requests.empty());
}

TEST(GridTyping, FirstCharacterPlans) {
    struct Case {
        const char* name;
        unsigned ch;
        const char* text;     // after the first key
        const char* selected; // the selection then
    };
    const Case cases[] = {
        {"digit replaces", '7', "7", ""},
        {"letter selects all", 'x', "1.25", "1.25"},
        {"backspace deletes the last", VK_BACK, "1.2", ""},
        {"enter puts the caret last", VK_RETURN, "1.25", ""},
        {"minus replaces", '-', "-", ""},
    };
    // Each case opens on "1.25" with a first key. A digit or '-' replaces the text, a letter
    // selects it all, backspace drops the last character, and Enter leaves the caret at the end.
    for (const Case& c : cases) {
        InputRig rig;
        rig.grid.SetItemText(3, 2, "1.25");
        rig.grid.SetFocusCell(3, 2);
        rig.grid.OnChar(c.ch);
        ASSERT_NE(rig.Editor(), nullptr) << c.name;
        EXPECT_EQ(rig.Editor()->text, c.text) << c.name;
        EXPECT_EQ(rig.Editor()->SelectedText(), c.selected) << c.name;
        // Editors opened by typing end on arrow keys, unlike the mouse-opened editor checked
        // above.
        EXPECT_TRUE(rig.Editor()->logic->LeavesOnArrows()) << c.name;
    }
}

// None of these edit: a character with Ctrl held, Tab while the grid handles Tab, or a character
// while the press at (4, 2) is still down. After the release, with Tab handling off, Tab opens one
// editor.
TEST(GridTyping, NoEditWithCtrlTabOrADragInProgress) {
    InputRig rig;
    rig.grid.SetFocusCell(3, 2);
    rig.window->held.insert(VK_CONTROL);
    rig.grid.OnChar('7');
    rig.window->held.clear();
    rig.grid.OnChar(VK_TAB);
    rig.grid.OnLButtonDown(MK_LBUTTON, InputRig::At(4, 2)); // mode 4 until the release
    rig.grid.OnChar('7');
    EXPECT_TRUE(rig.window->requests.empty());
    rig.grid.OnLButtonUp(0, InputRig::At(4, 2));
    rig.grid.SetHandleTabKey(false);
    rig.grid.OnChar(VK_TAB);
    EXPECT_EQ(rig.window->requests.size(), 1u);
}

TEST(GridEditing, TheNoticeCarriesTextAndEndKey) {
    InputRig rig;
    rig.grid.SetFocusCell(4, 3);
    rig.grid.OnChar('9');
    // The editor opened by '9' then gets '5', and releasing Enter ends the edit with "95".
    rig.Editor()->logic->OnChar('5');
    rig.Editor()->logic->OnKeyUp(VK_RETURN);
    ASSERT_EQ(rig.grid.notices.size(), 1u);
    const GRID_DISPINFO& n = rig.grid.notices[0];
    EXPECT_EQ(n.hdr.code, LVN_ENDLABELEDITA);
    EXPECT_EQ(n.hdr.idFrom, IDC_INPLACE_EDIT);
    EXPECT_EQ(n.item.mask, GIF_TEXT | GIF_PARAM);
    EXPECT_EQ(n.item.row, 4);
    EXPECT_EQ(n.item.col, 3);
    EXPECT_EQ(n.item.text, "95");
    EXPECT_EQ(n.item.param, VK_RETURN);
    EXPECT_EQ(rig.grid.GetItemText(4, 3), "95");
    // Enter stores the text but leaves the focus on the same cell. The closed editor stays in
    // editors, so only one was ever created.
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(4, 3)); // Enter does not move
    EXPECT_TRUE(rig.Editor()->closed);
    EXPECT_EQ(rig.window->editors.size(), 1u);

    // Losing the focus otherwise reports end key 0; a second loss reports nothing.
    rig.grid.OnChar('1');
    // The first focus loss reaches the new editor's OnKillFocus and reports end key 0; the second
    // finds the focus already elsewhere, so no editor loses it.
    rig.window->FocusElsewhere();
    rig.window->FocusElsewhere();
    ASSERT_EQ(rig.grid.notices.size(), 2u);
    EXPECT_EQ(rig.grid.notices[1].item.param, 0u);
}

TEST(GridEditing, EscapePutsTheTextBackAndStillReports) {
    InputRig rig;
    rig.grid.SetItemText(2, 2, "3.5");
    rig.grid.SetFocusCell(2, 2);
    rig.grid.OnChar('8');
    ASSERT_EQ(rig.Editor()->text, "8");
    // Escape discards "8": the edit-end hook receives the old "3.5", and the notice still carries
    // VK_ESCAPE.
    EXPECT_TRUE(rig.Editor()->logic->OnKeyDown(VK_ESCAPE, false));
    ASSERT_EQ(rig.grid.ended.size(), 1u);
    EXPECT_EQ(rig.grid.ended[0].text, "3.5");
    EXPECT_EQ(rig.grid.notices[0].item.param, VK_ESCAPE);
}

TEST(GridEditing, ArrowEndsATypedEditMovesAndReopens) {
    InputRig rig;
    rig.grid.SetItemText(2, 3, "6.5");
    rig.grid.SetFocusCell(2, 2);
    rig.grid.OnChar('5');
    // Right on a typed editor stores "5", moves the focus to (2, 3) and opens a second editor
    // there with VK_RIGHT as its first key, with the cell's "6.5" fully selected.
    EXPECT_TRUE(rig.Editor()->logic->OnKeyDown(VK_RIGHT, false));
    EXPECT_EQ(rig.grid.GetItemText(2, 2), "5");
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(2, 3));
    ASSERT_EQ(rig.window->editors.size(), 2u);
    EXPECT_EQ(rig.window->requests.back().firstKey, VK_RIGHT);
    EXPECT_EQ(rig.Editor()->SelectedText(), "6.5");
    EXPECT_TRUE(rig.window->EditorHasFocus());
}

TEST(GridEditing, AMouseOpenedEditorKeepsArrowsUnlessCtrl) {
    InputRig rig;
    rig.Click(InputRig::At(2, 2));
    rig.Click(InputRig::At(2, 2));
    ASSERT_NE(rig.Editor(), nullptr);
    // A mouse-opened editor keeps plain Right for the caret and sends no notice; with Ctrl, Right
    // ends the edit and opens the next cell's editor.
    EXPECT_FALSE(rig.Editor()->logic->OnKeyDown(VK_RIGHT, false));
    EXPECT_TRUE(rig.grid.notices.empty());
    EXPECT_TRUE(rig.Editor()->logic->OnKeyDown(VK_RIGHT, true));
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(2, 3));
    EXPECT_EQ(rig.window->editors.size(), 2u);
}

TEST(GridKeys, NavigationThroughTheGrid) {
    InputRig rig;
    rig.grid.SetFocusCell(1, 5);
    // Tab from the last column, 5, wraps to column 1 of the next row, and Shift+Tab goes back.
    rig.grid.OnKeyDown(VK_TAB);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(2, 1));
    rig.window->held.insert(VK_SHIFT);
    rig.grid.OnKeyDown(VK_TAB);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(1, 5));
    rig.window->held.clear();

    // Down past the bottom edge scrolls the new focus into view.
    rig.grid.SetFocusCell(9, 2);
    rig.grid.OnKeyDown(VK_DOWN);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(10, 2));
    EXPECT_TRUE(rig.grid.IsCellVisible(10, 2));
    EXPECT_GT(rig.grid.GetScrollPos32(SB_VERT), 0);

    // End goes to the last row, 29, and Home to the first scrollable row, 1, which also scrolls
    // back to 0. Insert and Delete are passed to the hooks.
    rig.grid.OnKeyDown(VK_END);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(29, 2));
    rig.grid.OnKeyDown(VK_HOME);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(1, 2));
    EXPECT_EQ(rig.grid.GetScrollPos32(SB_VERT), 0);

    rig.grid.OnKeyDown(VK_INSERT);
    rig.grid.OnKeyDown(VK_DELETE);
    EXPECT_EQ(rig.grid.inserts, 1);
    EXPECT_EQ(rig.grid.deletes, 1);
}

TEST(GridKeys, PageDownOnAGridThatDoesNotScrollGoesToTheLastRow) {
    // Five scrollable rows of 20 fit in 180 pixels, so Page Down goes straight to row 5 and Page
    // Up to row 1.
    InputRig rig(100, 6, 4);
    rig.grid.SetFocusCell(2, 1);
    rig.grid.OnKeyDown(VK_NEXT);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(5, 1));
    rig.grid.OnKeyDown(VK_PRIOR);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID(1, 1));
}

TEST(GridKeys, NoFocusNoMove) {
    InputRig rig;
    // With no focus cell, arrows neither move a focus nor scroll.
    rig.grid.OnKeyDown(VK_DOWN);
    EXPECT_EQ(rig.grid.GetFocusCell(), CCellID());
    EXPECT_EQ(rig.grid.GetScrollPos32(SB_VERT), 0);
}

TEST(GridFocus, MovingTheFocusRedrawsTheHeadersOfItsRowAndColumn) {
    InputRig rig;
    rig.grid.SetFocusCell(3, 2);
    rig.window->invalidated.clear();
    // Moving the focus from (3, 2) to (3, 4) invalidates rectangles written with exclusive right
    // and bottom edges, e.g. {100, 60, 150, 80}. The row header is not among them, since the row
    // is unchanged.
    rig.grid.SetFocusCell(3, 4);
    // The old and new cells and the header cells of both columns; the row header stays.
    auto invalidated = [&](Rect r) {
        for (const Rect& x : rig.window->invalidated) {
            if (x == r) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(invalidated(Rect{100, 60, 150, 80}));
    EXPECT_TRUE(invalidated(Rect{200, 60, 250, 80}));
    EXPECT_TRUE(invalidated(Rect{100, 0, 150, 20}));
    EXPECT_TRUE(invalidated(Rect{200, 0, 250, 20}));
    EXPECT_FALSE(invalidated(Rect{0, 60, 50, 80}));
    EXPECT_FALSE(rig.grid.GetItemState(3, 2) & GIS_FOCUSED);
}

TEST(GridContextMenu, OnlyTheDetailTablesShowTheMenu) {
    InputRig plain;
    // Only a grid with id IDC_UNLOAD_DETAIL_TABLE asks its owner for a menu, and it passes a given
    // screen point through unchanged.
    plain.grid.OnContextMenu(Point{10, 10});
    EXPECT_TRUE(plain.listener.menus.empty());

    InputRig detail(IDC_UNLOAD_DETAIL_TABLE);
    detail.grid.OnContextMenu(Point{400, 300});
    // The point (-1, -1) produces a menu at screen (105, 205), which is client (5, 5) through the
    // fake's offset.
    detail.grid.OnContextMenu(Point{-1, -1});
    ASSERT_EQ(detail.listener.menus.size(), 2u);
    EXPECT_EQ(detail.listener.menus[0].id, IDR_TABLE_CONTEXT_MENU);
    EXPECT_EQ(detail.listener.menus[0].screen, (Point{400, 300}));
    EXPECT_EQ(detail.listener.menus[1].screen, (Point{105, 205}));
}

TEST(GridSelection, SwitchedOffSelectsNothing) {
    InputRig rig;
    rig.Click(InputRig::At(2, 2));
    // Selection starts off, so neither a Shift press nor SelectAllCells selects any cell; the
    // Shift press still leaves the focus at (4, 4).
    rig.grid.OnLButtonDown(MK_LBUTTON | MK_SHIFT, InputRig::At(4, 4));
    rig.grid.SelectAllCells();
    EXPECT_EQ(rig.grid.GetSelectedCount(), 0u);

    rig.grid.EnableSelection();
    rig.grid.OnLButtonUp(0, InputRig::At(4, 4));
    // With selection on, Shift extends from the focus (4, 4) to (5, 3), covering rows 4..5 by
    // columns 3..4, which is four cells.
    rig.grid.OnLButtonDown(MK_LBUTTON | MK_SHIFT, InputRig::At(5, 3));
    // Shift extends from the focus (4, 4) to (5, 3).
    EXPECT_EQ(rig.grid.GetSelectedCount(), 4u);
    EXPECT_TRUE(rig.grid.GetItemState(5, 4) & GIS_SELECTED);
}

} // namespace
} // namespace kpx
