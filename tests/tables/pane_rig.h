// The table pane on a window in memory: grid windows that are also the strip's sheets, in
// creation order, a strip window, and a frame that hands the document's table requests to
// the pane as the main frame does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/table_sheet.h"
#include "tables/left_view.h"
#include "tests/grid/sheet_test_fakes.h"
#include "tests/tables/record_table_rig.h"

namespace kpx::test {

// A table's window as the strip sees it.
class FakeTableSheet : public SheetWindow {
public:
    // Title, grid and window are stored as given. Visibility and the rectangle are only recorded
    // for the strip to read back, and a sheet starts hidden.
    FakeTableSheet(std::string title, CGrid* grid, FakeGridWindow* window)
        : title(std::move(title)), grid(grid), window(window) {}
    std::string GetWindowText() const override { return title; }
    bool IsWindowVisible() const override { return visible; }
    void ShowWindow(bool show) override { visible = show; }
    void MoveWindow(const Rect& r) override { rect = r; }
    Rect GetClientRectInParent() const override { return rect; }

    std::string title;
    CGrid* grid;
    FakeGridWindow* window;
    bool visible = false;
    Rect rect;
};

// The one object acts as the pane's window, as the parent of the tables and as the strip's list of
// sheets.
class FakePaneWindow : public LeftViewWindow, public GridParent, public SheetsParent {
public:
    Rect GetClientRect() const override { return client; }
    // refuseSheet makes the strip's creation fail with null. Otherwise the strip is built on this
    // window and the fake strip window, its colour is kept for checks, and any earlier strip is
    // replaced.
    CTableSheet* CreateSheet(COLORREF tabColour) override {
        if (refuseSheet) {
            return nullptr;
        }
        sheet = std::make_unique<CTableSheet>();
        sheet->Create(this, &strip, tabColour);
        this->tabColour = tabColour;
        return sheet.get();
    }
    GridParent* TableParent() override { return this; }
    // Sheets are matched by the grid's address; a grid not made through this window gives null.
    SheetWindow* SheetOf(const CGrid& table) override {
        for (const auto& s : sheets) {
            if (s->grid == &table) {
                return s.get();
            }
        }
        return nullptr;
    }
    GridWindow* CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name, unsigned id,
                                 unsigned /*style*/) override {
        // refuseTables makes creation fail without adding anything to the lists.
        if (refuseTables) {
            return nullptr;
        }
        // The window, its sheet and its id are appended together, so all three lists share one
        // index in creation order. A strip that already exists is told that its sheets changed.
        windows.push_back(std::make_unique<FakeGridWindow>(rect));
        sheets.push_back(
            std::make_unique<FakeTableSheet>(std::string(name), &grid, windows.back().get()));
        ids.push_back(id);
        if (sheet) {
            sheet->OnParentChildrenChanged();
        }
        return windows.back().get();
    }
    int GetSheetCount() const override { return static_cast<int>(sheets.size()); }
    // The index is not checked, so callers must keep it below GetSheetCount.
    SheetWindow* GetSheet(int index) const override {
        return sheets[static_cast<std::size_t>(index)].get();
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& s : sheets) {
            titles.push_back(s->title);
        }
        return titles;
    }
    std::string ActiveTitle() const {
        // With no strip or no active sheet, the title is empty.
        const SheetWindow* active = sheet ? sheet->GetActiveSheet() : nullptr;
        return active ? active->GetWindowText() : std::string();
    }
    FakeGridWindow* WindowOf(const CGrid* grid) const {
        for (const auto& s : sheets) {
            if (s->grid == grid) {
                return s->window;
            }
        }
        return nullptr;
    }

    Rect client{0, 0, 600, 400};
    bool refuseSheet = false;
    bool refuseTables = false;
    COLORREF tabColour = 0;
    FakeStripWindow strip;
    std::vector<std::unique_ptr<FakeGridWindow>> windows;
    std::vector<std::unique_ptr<FakeTableSheet>> sheets;
    std::vector<unsigned> ids;
    std::unique_ptr<CTableSheet> sheet;
};

// Hands the document's table requests to the pane, as the main frame's handler does.
class PaneFrame : public RecordingFrame {
public:
    // Each request is recorded, even when no pane is attached, and is then passed to the pane if
    // one is set.
    void ShowTable(int request, int channels) override {
        requests.push_back({request, channels});
        if (pane != nullptr) {
            pane->ShowTable(request, channels);
        }
    }
    CLeftView* pane = nullptr;
    std::vector<std::pair<int, int>> requests;
};

// A pane made on its window for the rig's document (the window outlives the pane).
struct PaneRig : RecordDocRig {
    // The pane gets a context whose frame is paneFrame, so requests raised by its tables come back
    // through ShowTable to this same pane.
    PaneRig() {
        doc.SetFrame(&paneFrame);
        pane = std::make_unique<CLeftView>(PaneContext());
        paneFrame.pane = pane.get();
    }
    ~PaneRig() {
        // The frame drops its pointer before the pane is destroyed, so a request made during
        // teardown is only recorded. Members are destroyed in reverse order, so the window
        // outlives the pane.
        paneFrame.pane = nullptr;
        pane.reset();
    }
    TableContext PaneContext() {
        TableContext context = Context();
        context.frame = &paneFrame;
        return context;
    }
    // OnCreate reports success by returning 0.
    bool Create() { return pane->OnCreate(&window) == 0; }

    FakePaneWindow window;
    PaneFrame paneFrame;
    std::unique_ptr<CLeftView> pane;
};

} // namespace kpx::test
