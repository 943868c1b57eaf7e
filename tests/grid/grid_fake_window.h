// A scripted platform window and edit control for testing the grid without a display.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "grid/inplace_edit.h"
#include "platform/recording_dc.h"

namespace kpx::test {

// Declared ahead because FakeEditControl keeps a reference to the window, and its three members
// that reach into the window are defined after FakeGridWindow is complete.
class FakeGridWindow;

// An edit control over a plain string (ASCII in the tests), 7 pixels a character.
class FakeEditControl : public EditControl {
public:
    // The window passed in must outlive the control; in CreateInPlaceEdit the window itself owns
    // every control through its editors vector.
    FakeEditControl(FakeGridWindow& window, const Rect& rect) : m_window(window), m_rect(rect) {}

    std::string GetWindowText() const override { return text; }
    // Setting the text leaves an empty selection after the last character, e.g. "1.25" gives
    // selStart = selEnd = 4, so the caret sits at the end.
    void SetWindowText(std::string_view t) override {
        text = std::string(t);
        selStart = selEnd = static_cast<int>(text.size());
    }
    // A negative start puts both ends at the text length, collapsing the selection to a caret at
    // the end; otherwise each end is clamped to the length, so on "12" SetSel(0, 9) selects 0..2.
    void SetSel(int start, int end) override {
        const int n = static_cast<int>(text.size());
        selStart = start < 0 ? n : std::min(start, n);
        selEnd = end < 0 ? n : std::min(end, n);
        if (start < 0) {
            selEnd = selStart;
        }
    }
    // Only counts the calls; the fake keeps no scroll position.
    void ScrollCaret() override { ++scrolls; }
    // Code 8 (backspace) deletes the selection, or the character before the caret when the
    // selection is empty; any other code replaces the selection with that one char. For example,
    // "1.25" with the caret at 4 becomes "1.2" with the caret at 3.
    void DefaultChar(unsigned ch) override {
        if (ch == 8) {
            if (selStart == selEnd && selStart > 0) {
                --selStart;
            }
            text.erase(static_cast<std::size_t>(selStart),
                       static_cast<std::size_t>(selEnd - selStart));
        } else {
            text.replace(static_cast<std::size_t>(selStart),
                         static_cast<std::size_t>(selEnd - selStart), 1, static_cast<char>(ch));
            ++selStart;
        }
        selEnd = selStart;
    }
    // A fixed 7 pixels per byte lets the widening tests work the width out by hand: "1234567"
    // measures 49.
    int TextWidth(std::string_view t) const override { return 7 * static_cast<int>(t.size()); }
    Rect GetWindowRect() const override { return m_rect; }
    void MoveWindow(const Rect& r) override { m_rect = r; }
    // Defined after FakeGridWindow, since it reads the window's client rectangle.
    int ParentClientRight() const override;
    void TakeFocus() override;
    void FocusParent() override;
    // Only raises a flag, and the control stays in the window's editors, so tests can still
    // inspect a closed editor's text and state.
    void PostClose() override { closed = true; }

    // Assumes selStart <= selEnd, which every setter above keeps.
    std::string SelectedText() const {
        return text.substr(static_cast<std::size_t>(selStart),
                           static_cast<std::size_t>(selEnd - selStart));
    }

    std::string text;
    int selStart = 0;
    int selEnd = 0;
    int scrolls = 0;
    bool closed = false;
    // The editor logic that drives this control. It is created after the control because it takes
    // the control by reference, and MoveFocus checks it before calling OnKillFocus.
    std::unique_ptr<CInPlaceEdit> logic;

private:
    FakeGridWindow& m_window;
    Rect m_rect;
};

// Focus is one of: elsewhere, the grid window, one of its editors.
class FakeGridWindow : public GridWindow {
public:
    // The client area keeps only the size of rect and starts at the origin: Rect{0, 0, 300, 200}
    // gives client {0, 0, 300, 200}.
    explicit FakeGridWindow(const Rect& rect) : client{0, 0, rect.Width(), rect.Height()} {}

    Rect GetClientRect() const override { return client; }
    bool IsWindowVisible() const override { return visible; }
    // Every call is counted; a null rect marks the whole window, and any other is kept so tests
    // can look for exact rectangles.
    void Invalidate(const Rect* rect) override {
        ++invalidations;
        if (rect != nullptr) {
            invalidated.push_back(*rect);
        } else {
            wholeInvalidated = true;
        }
    }
    bool HasFocus() const override { return focus == Focus::Grid; }
    bool EditorHasFocus() const override { return focus == Focus::Editor; }
    // Counts the request, then moves the focus to the grid; an editor that held the focus gets
    // OnKillFocus through MoveFocus.
    void SetFocus() override {
        ++focusTaken;
        MoveFocus(Focus::Grid, nullptr);
    }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    bool IsKeyDown(unsigned vk) const override { return held.count(vk) != 0; }
    // The low bit of bar picks one of the two counters, so the index always stays inside
    // barChanges.
    void OnScrollBarChanged(int bar, const SheetScrollBar&) override { ++barChanges[bar & 1]; }
    // By default no DC is given (giveDc is false), so the grid's paths that run without a DC are
    // exercised unless a test opts in.
    std::unique_ptr<Dc> GetDC() override {
        return giveDc
                   ? std::make_unique<RecordingDc>(RecordingDc::Screen(client.right, client.bottom))
                   : nullptr;
    }
    std::unique_ptr<Dc> CreateMeasureDc() const override {
        return measurable ? std::make_unique<RecordingDc>() : nullptr;
    }
    // Records the request, builds the control at the requested rectangle, then builds the logic
    // with the grid as its notice sink. The raw pointer is taken before the unique_ptr is moved
    // into editors, and Start runs only once the control is owned there.
    void CreateInPlaceEdit(CGrid& grid, const EditorRequest& request) override {
        requests.push_back(request);
        auto control = std::make_unique<FakeEditControl>(*this, request.rect);
        control->logic = std::make_unique<CInPlaceEdit>(*control, grid, request.row, request.col,
                                                        request.text, request.firstKey, request.id);
        FakeEditControl* raw = control.get();
        editors.push_back(std::move(control));
        raw->logic->Start();
    }
    // Tasks only queue here; nothing reaches the listener until a test calls RunPosted.
    void Post(std::function<void()> task) override { posted.push_back(std::move(task)); }
    // A fixed offset of (100, 200) between client and screen, so client (5, 5) maps to screen
    // (105, 205).
    Point ClientToScreen(Point p) const override { return {p.x + 100, p.y + 200}; }
    Point ScreenToClient(Point p) const override { return {p.x - 100, p.y - 200}; }
    void SetArrowCursor() override { ++arrowCursors; }
    void DestroyWindow() override { destroyed = true; }

    // Runs the tasks in FIFO order, and the loop checks the queue each time, so a task posted by a
    // running task also runs before it returns.
    void RunPosted() {
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }
    // The newest editor, or null if none was ever created.
    FakeEditControl* Editor() const { return editors.empty() ? nullptr : editors.back().get(); }
    // The focus goes to another window (ends an edit, as the platform would).
    void FocusElsewhere() { MoveFocus(Focus::Other, nullptr); }

    enum class Focus { Other, Grid, Editor };
    // The losing editor is noted before the focus changes. State is updated first, so OnKillFocus
    // sees the new focus. Only an editor that actually held the focus, is not the one receiving
    // it, and has logic is notified. Calling FocusElsewhere twice therefore notifies at most once.
    void MoveFocus(Focus to, FakeEditControl* editor) {
        FakeEditControl* losing = focus == Focus::Editor ? focusedEditor : nullptr;
        focus = to;
        focusedEditor = editor;
        if (losing != nullptr && losing != editor && losing->logic) {
            losing->logic->OnKillFocus();
        }
    }

    Rect client;
    bool visible = true;
    bool giveDc = false;
    bool measurable = true;
    Focus focus = Focus::Other;
    // Meaningful only while focus is Focus::Editor.
    FakeEditControl* focusedEditor = nullptr;
    bool captured = false;
    std::set<unsigned> held;
    int invalidations = 0;
    bool wholeInvalidated = false;
    std::vector<Rect> invalidated;
    int focusTaken = 0;
    int barChanges[2] = {0, 0};
    int arrowCursors = 0;
    bool destroyed = false;
    std::vector<EditorRequest> requests;
    // Editors are never removed, so editors.size() counts how many were opened and Editor()
    // returns the latest.
    std::vector<std::unique_ptr<FakeEditControl>> editors;
    std::deque<std::function<void()>> posted;
};

// The widening rule uses this as the right limit for the editor.
inline int FakeEditControl::ParentClientRight() const {
    return m_window.client.right;
}
inline void FakeEditControl::TakeFocus() {
    m_window.MoveFocus(FakeGridWindow::Focus::Editor, this);
}
inline void FakeEditControl::FocusParent() {
    m_window.SetFocus();
}

class FakeGridParent : public GridParent {
public:
    // With refuse set, this returns null to drive the grid's failed-creation path. Otherwise the
    // parent owns the window, and the returned pointer lives as long as the parent.
    GridWindow* CreateGridWindow(CGrid&, const Rect& rect, std::string_view, unsigned,
                                 unsigned) override {
        if (refuse) {
            return nullptr;
        }
        windows.push_back(std::make_unique<FakeGridWindow>(rect));
        return windows.back().get();
    }
    bool refuse = false;
    std::vector<std::unique_ptr<FakeGridWindow>> windows;
};

// Records what the grid tells its owner.
class RecordingListener : public GridListener {
public:
    void OnGridCommand(CGrid&, unsigned id, int code) override {
        commands.push_back({static_cast<int>(id), code});
    }
    void OnGridContextMenu(CGrid&, int menuId, Point screen) override {
        menus.push_back({menuId, screen});
    }
    struct Command {
        int id;
        int code;
    };
    struct Menu {
        int id;
        Point screen;
    };
    std::vector<Command> commands;
    std::vector<Menu> menus;
};

// A created grid with uniform sizes: rows x cols cells of rowHeight x colWidth pixels in a
// client area of width x height.
struct GridRig {
    // Counts are set before sizes, and every row and column gets the same size. ResetScrollBars
    // runs last so the ranges reflect the final geometry, e.g. 100 rows of 20 under one fixed row
    // in 200 pixels.
    GridRig(int rows, int cols, int fixedRows, int fixedCols, int width = 300, int height = 200,
            int rowHeight = 20, int colWidth = 50, unsigned id = 100) {
        grid = std::make_unique<CGrid>();
        grid->Create(Rect{0, 0, width, height}, "grid", &parent, id);
        window = parent.windows.back().get();
        grid->SetRowCount(rows);
        grid->SetColumnCount(cols);
        grid->SetFixedRowCount(fixedRows);
        grid->SetFixedColumnCount(fixedCols);
        for (int r = 0; r < rows; ++r) {
            grid->SetRowHeight(r, rowHeight);
        }
        for (int c = 0; c < cols; ++c) {
            grid->SetColumnWidth(c, colWidth);
        }
        grid->ResetScrollBars();
    }
    // Destroys the grid before the parent and the windows it owns, which the grid refers to.
    ~GridRig() { grid.reset(); }

    int Pos(int bar) const { return grid->GetScrollPos32(bar); }

    // Declared before grid so it already exists when the constructor body calls Create with its
    // address.
    FakeGridParent parent;
    std::unique_ptr<CGrid> grid;
    FakeGridWindow* window = nullptr;
};

} // namespace kpx::test
