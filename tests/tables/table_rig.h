// A document with the sixteen grades of a new test, the scripted prompt, dialogs and frame a
// table talks to, and a view that records the document's updates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "curves/reading_edit_dialogs.h"
#include "platform/command.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/view.h"
#include "record/tarn_doc.h"
#include "tables/load_table.h"
#include "tables/unload_table.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx::test {

class RecordingFrame : public NullFrame {
public:
    void ShowPaneMenu(int menuId, bool show) override { menus.push_back({menuId, show}); }
    struct Call {
        int menu;
        bool show;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> menus;
};

class RecordingView : public View {
public:
    struct Update {
        std::intptr_t hint;
        void* object;
    };
    void OnUpdate(View*, std::intptr_t hint, void* object) override {
        updates.push_back({hint, object});
    }
    std::vector<Update> updates;
};

// A new test: grade 0 (load 0, one reading), loading grades 1..10 (loads 100..1000) and
// unloading grades 11..15 (loads 800..0), two readings each, channel 0 alone in use and
// averaged.
struct DocRig {
    DocRig() {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        doc.OnNewDocument();
        doc.AddView(&view);
    }
    // A box that no test scripted an answer for is a box nobody expected.
    ~DocRig() {
        doc.RemoveView(&view);
        for (const ScriptedPrompt::Shown& box : prompt.Unexpected()) {
            ADD_FAILURE() << "unexpected box: " << box.text;
        }
    }

    TableContext Context(CMySheet* sheet = nullptr) {
        TableContext context(doc);
        context.sheet = sheet;
        context.frame = &frame;
        context.prompt = &prompt;
        context.dialogs = &dialogs;
        return context;
    }
    // Sets channel c of reading r of grade g (and the average, as a fill would).
    void SetChannel(int g, int r, int c, double value) {
        READING_REC rec;
        doc.GetTestData().GetReading(rec, g, r);
        rec.displacement[c] = value;
        doc.GetTestData().SetReading(rec, g, r);
        doc.RecalcAverages();
    }
    void AddReadings(int g, int count) {
        COneGradeData* grade = doc.GetTestData().GetGrade(g);
        for (int i = 0; i < count; ++i) {
            grade->Add((*grade)[grade->GetSize() - 1]);
        }
        doc.RecalcReadingTimes();
    }
    double Average(int g, int r) {
        doc.RecalcAverages();
        READING_REC rec;
        doc.GetTestData().GetReading(rec, g, r);
        return rec.average;
    }

    ScriptedPrompt prompt;
    ScriptedReadingEditDialogs dialogs;
    RecordingFrame frame;
    RecordingView view;
    CTarnDoc doc;
};

// One detail table created in a 600 x 400 fake window and filled once. The grid font measures
// 6 pixels a character and rows are 17 pixels high.
template <typename Table> struct TableRig : DocRig {
    explicit TableRig(unsigned id = std::is_same_v<Table, CLoadTable> ? IDC_LOAD_DETAIL_TABLE
                                                                      : IDC_UNLOAD_DETAIL_TABLE)
        : table(Context()) {
        EXPECT_TRUE(table.Create(Rect{0, 0, 600, 400}, "table", &parent, id));
        window = parent.windows.back().get();
        window->focus = FakeGridWindow::Focus::Grid;
        table.SetOwner(&listener);
        table.FillTable();
    }

    // Opens the editor on a cell with a click and closes it with Enter after typing text;
    // false when the gate keeps the cell closed.
    bool Type(int row, int col, const std::string& text) {
        if (!table.OnEditCell(row, col, VK_LBUTTON)) {
            return false;
        }
        FakeEditControl* editor = window->Editor();
        editor->text = text;
        editor->logic->OnKeyUp(VK_RETURN);
        return true;
    }
    // The state an update handler gives a command.
    bool Enabled(int id) {
        CommandState state;
        state.enabled = false;
        StateCmdUI ui(id, state);
        EXPECT_TRUE(table.OnUpdateCommand(ui)) << id;
        return state.enabled;
    }
    Point At(int row, int col) {
        Rect r;
        EXPECT_TRUE(table.GetCellRect(row, col, &r));
        return {r.left + 2, r.top + 2};
    }

    FakeGridParent parent;
    RecordingListener listener;
    Table table;
    FakeGridWindow* window = nullptr;
};

} // namespace kpx::test
