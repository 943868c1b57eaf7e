// The summary table: cells, the screen heading, inert input, item rectangles and paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "platform/print_info.h"
#include "platform/recording_dc.h"
#include "tables/gather_table.h"
#include "tests/tables/table_rig.h"

namespace kpx::test {
namespace {

// An exact match against any of the texts.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// rfind from position 0 can only match at the start, so this tests for a prefix.
bool StartsAny(const std::vector<std::string>& texts, const std::string& prefix) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

// A 600 x 400 summary table on the new test of sixteen grades.
struct GatherRig : DocRig {
    // The table creates its window under the fake parent, where it is the newest one. Focus goes
    // to the grid and one fill runs, so every test starts with cells.
    GatherRig() : table(Context()) {
        EXPECT_TRUE(table.CreateTable(Rect{0, 0, 600, 400}, "汇总表", &parent));
        window = parent.windows.back().get();
        window->focus = FakeGridWindow::Focus::Grid;
        table.FillTable();
    }
    // Sets the settlement of grade g (its last reading) through channel 0.
    void Settle(int g, double value) {
        // The last reading of grade g is its settlement, written on channel 0.
        SetChannel(g, doc.GetTestData().GetReadingCount(g) - 1, 0, value);
    }
    bool Enabled(int id) {
        // Starts disabled, so true means the table's update handler enabled the command.
        CommandState state;
        state.enabled = false;
        StateCmdUI ui(id, state);
        table.OnUpdateCommand(ui);
        return state.enabled;
    }
    // One printed page on an A4 printer at 254 dpi: a logical unit is a device pixel.
    std::vector<std::string> PrintedTexts(int page, RecordingDc* keep = nullptr) {
        // 2100 by 2970 pixels at 254 dpi is 210 by 297 mm, and MM_LOMETRIC's 0.1 mm units give one
        // unit per pixel. A caller passing keep can read the drawing log afterwards.
        RecordingDc local(RecordingDc::Printer(254, 2100, 2970));
        RecordingDc& dc = keep != nullptr ? *keep : local;
        dc.SetMapMode(MM_LOMETRIC);
        CPrintInfo info;
        info.m_nCurPage = page;
        table.PrintPage(&dc, &info);
        return dc.Texts();
    }
    std::string Cell(int row, int col) const { return table.GetItemText(row, col); }

    FakeGridParent parent;
    CGatherTable table;
    FakeGridWindow* window = nullptr;
};

TEST(GatherTableCells, RowsOfTheNewTestWithTimesSettlementsColoursAndWidths) {
    GatherRig rig;
    rig.Settle(1, 1.234);
    rig.Settle(2, 3.456);
    rig.table.FillTable();
    CGatherTable& t = rig.table;
    // Seventeen rows: the heading plus one for each of grades 0 to 15.
    ASSERT_EQ(t.GetRowCount(), 17);
    EXPECT_EQ(t.GetColumnCount(), 6);
    EXPECT_EQ(t.GetFixedRowCount(), 1);
    EXPECT_EQ(t.GetFixedColumnCount(), 0);

    struct Row {
        int row;
        std::vector<std::string> texts;
    };
    // Loads rise by 100 per grade to 1000 at grade 10, then unload through 800 down to 0. Times
    // step 5 minutes while loading and 15 while unloading, so grade 11 totals 50 + 15 = 65 and
    // grade 15 totals 65 + 4 × 15 = 125. Grade 3 is left unsettled, so it totals 0.00 and steps
    // down by the previous 3.46.
    const Row rows[] = {
        {1, {"0", "0", "0", "0", "0.00", "0.00"}},
        {2, {"1", "100", "5", "5", "1.23", "1.23"}},
        // 3.456 - 1.23, rounded: the grade step is taken from the rounded cumulative value.
        {3, {"2", "200", "5", "10", "2.23", "3.46"}},
        {4, {"3", "300", "5", "15", "-3.46", "0.00"}},
        {11, {"10", "1000", "5", "50", "0.00", "0.00"}},
        {12, {"11", "800", "15", "65", "0.00", "0.00"}},
        {16, {"15", "0", "15", "125", "0.00", "0.00"}},
    };
    for (const Row& r : rows) {
        for (int col = 0; col < 6; ++col) {
            EXPECT_EQ(rig.Cell(r.row, col), r.texts[static_cast<std::size_t>(col)])
                << "row " << r.row << " col " << col;
        }
    }
    for (int row = 1; row <= 16; ++row) {
        // Rows 1 to 11 hold grades 0 to 10, the loading grades; rows 12 to 16 hold the unloading
        // ones.
        const bool loading = row <= 11;
        for (int col = 0; col < 6; ++col) {
            const CGridCell* cell = t.GetCell(row, col);
            EXPECT_EQ(cell->format, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            EXPECT_EQ(cell->fgColor, loading ? kLoadingTextColour : kUnloadingTextColour) << row;
            EXPECT_EQ(cell->bkColor, loading ? kLoadingBkColour : kUnloadingBkColour) << row;
        }
    }
    // Each column is its character count times the average character width, plus both margins and
    // one unit.
    const int extra = 2 * t.GetMargin() + 1;
    const int chars[6] = {7, 10, 10, 10, 12, 12};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(t.GetColumnWidth(col), chars[col] * t.GetAverageCharWidth() + extra) << col;
    }
    EXPECT_EQ(t.GetRowHeight(0), 3 * t.GetDefaultRowHeight() - 2);
}

TEST(GatherTableCells, FollowsTheDocumentAtEveryFill) {
    GatherRig rig;
    // Removing grade 15 leaves 15 grades and 16 rows, so grade 14 sits in row 15.
    rig.doc.GetTestData().DeleteGrade(15);
    rig.Settle(14, -0.125);
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 16);
    // A negative half rounds away from zero.
    EXPECT_EQ(rig.Cell(15, 5), "-0.13");
    // With no grades only the heading row is left, and nothing is printed.
    rig.doc.GetTestData().DeleteAllGrades();
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 1);
    EXPECT_EQ(rig.table.GetPrintRowCount(), 0);
    EXPECT_EQ(rig.table.GetPageCount(), 0);
}

TEST(GatherTableHeading, ScreenTextsFollowTheDirectionAndTheLoadUnit) {
    struct Case {
        int direction;
        int unit;
        std::string settlement;
        std::string unitText;
    };
    // Direction 1 heads the settlement columns with 沉降 and direction 2 with 上拔; load unit 0 gives
    // kN and unit 1 gives kPa.
    for (const Case& c : {Case{1, 0, "沉  降 (mm)", "(kN)"}, Case{2, 1, "上  拔 (mm)", "(kPa)"}}) {
        GatherRig rig;
        rig.doc.GetProjectInfo().testDirection = c.direction;
        rig.doc.GetProjectInfo().loadUnit = c.unit;
        RecordingDc dc(RecordingDc::Screen(600, 400));
        rig.table.OnDraw(dc);
        const std::vector<std::string> texts = dc.Texts();
        for (const std::string& text : {std::string("序号"), std::string("荷 载"), c.unitText,
                                        std::string("历  时 (min)"), c.settlement}) {
            EXPECT_TRUE(Has(texts, text)) << text;
        }
        // The time pair and the settlement pair each have one 本 级 cell and one 累 计 cell.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "本 级"), 2);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "累 计"), 2);
        // The shared upper half is drawn from both cells of a pair, at the same place.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.settlement), 2);
    }
}

TEST(GatherTableHeading, PairsShareOneEtchedDividerWhicheverCellDraws) {
    GatherRig rig;
    Rect left;
    Rect right;
    ASSERT_TRUE(rig.table.GetCellRect(0, 2, &left));
    ASSERT_TRUE(rig.table.GetCellRect(0, 3, &right));
    // The divider runs down the left cell's right edge, from the heading's middle to its bottom,
    // between the pair's two lower cells.
    const int mid = left.top + (left.bottom - left.top) / 2;
    const std::string divider = "Line (" + std::to_string(left.right) + "," + std::to_string(mid) +
                                ")-(" + std::to_string(left.right) + "," +
                                std::to_string(left.bottom) + ")";
    // Drawing either cell of the pair alone must produce the same divider line, so the result does
    // not depend on which cell draws.
    for (const int col : {2, 3}) {
        RecordingDc dc(RecordingDc::Screen(600, 400));
        rig.table.DrawFixedCell(dc, 0, col, col == 2 ? left : right, true);
        const auto& log = dc.Log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind(divider, 0) == 0;
        })) << col;
    }
}

TEST(GatherTableInput, ClicksKeysAndTableCommandsChangeNothing) {
    GatherRig rig;
    Rect cell;
    ASSERT_TRUE(rig.table.GetCellRect(3, 1, &cell));
    // A full click, an edit attempt and a typed key on a body cell must leave no focus, no
    // selection and no request to the window.
    rig.table.OnLButtonDown(0, Point{cell.left + 2, cell.top + 2});
    rig.table.OnLButtonUp(0, Point{cell.left + 2, cell.top + 2});
    EXPECT_FALSE(rig.table.IsValid(rig.table.GetFocusCell()));
    EXPECT_EQ(rig.table.GetSelectedCount(), 0u);
    EXPECT_FALSE(rig.table.OnEditCell(3, 1, '5'));
    EXPECT_FALSE(rig.table.OnEditCell(3, 1, VK_LBUTTON));
    rig.table.OnChar('7');
    EXPECT_TRUE(rig.window->requests.empty());

    // Even with a focus cell forced on, Insert and Delete keep all 16 grades.
    rig.table.SetFocusCell(3, 1);
    rig.table.OnInsertKey();
    rig.table.OnDeleteKey();
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 16);
    for (const int id : {ID_INSERT_GRADE, ID_INSERT_READING, ID_DELETE_GRADE, ID_DELETE_READING,
                         ID_ADD_FROM, ID_MULTIPLY_FROM}) {
        EXPECT_FALSE(rig.Enabled(id)) << id;
    }
    // Of the commands checked, only the interval change stays enabled.
    EXPECT_TRUE(rig.Enabled(ID_CHANGE_INTERVAL));
    EXPECT_FALSE(rig.Enabled(ID_ADD_UNLOADING)); // the test has its unloading grades
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST(GatherTableItems, AGradeIsItsTwoSettlementCells) {
    GatherRig rig;
    Rect grade;
    // Grade 2 is row 3, and its item rectangle is the union of its step and total settlement cells
    // whatever the second argument. A grade past the last gives an empty rectangle.
    rig.table.GetItemRect(&grade, 2, 0xFFFF);
    Rect step;
    Rect total;
    ASSERT_TRUE(rig.table.GetCellRect(3, 4, &step));
    ASSERT_TRUE(rig.table.GetCellRect(3, 5, &total));
    EXPECT_EQ(grade, (Rect{step.left, step.top, total.right, total.bottom}));
    Rect same;
    rig.table.GetItemRect(&same, 2, 1);
    EXPECT_EQ(same, grade);
    rig.table.GetItemRect(&same, 40, 0);
    EXPECT_TRUE(same.IsRectNull());
}

TEST(GatherTablePaper, OnePageWithHeadingRowsAndTheClosingLine) {
    GatherRig rig;
    // Grade 10, the last loading grade, settles 12.5 and grade 15 ends at 2.5. That gives a
    // rebound of 12.5 − 2.5 = 10.00 and a ratio of 10 / 12.5 = 80.00%. Grade 11 is unsettled, so
    // it steps −12.50.
    rig.Settle(10, 12.5);
    rig.Settle(15, 2.5);
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    EXPECT_EQ(rig.table.GetPrintRowCount(), 17);
    RecordingDc dc(RecordingDc::Printer(254, 2100, 2970));
    const std::vector<std::string> texts = rig.PrintedTexts(1, &dc);
    for (const char* text :
         {"单桩竖向抗压静载试验汇总表", "序 号", "荷 载", "(kN)", "历  时 (min)", "沉  降 (mm)",
          "本 级", "累 计", "1000", "125", "12.50", "-12.50", "2.50", "  最大沉降量:  12.50 mm",
          "最大回弹量:  10.00 mm", "回弹率: 80.00%", "试验：", "校核："}) {
        EXPECT_TRUE(Has(texts, text)) << text;
    }
    // A page past the only one prints nothing.
    EXPECT_EQ(rig.PrintedTexts(2), std::vector<std::string>{});

    // The closing box under the sixteenth grade row, open at the top: the left side starts
    // one unit below the row's top edge.
    const PAGE_SETUP& ps = rig.doc.GetPageSetup();
    // The closing box starts below the title, its spacing, two row heights, the heading and the
    // sixteen grade rows, and it is one row high.
    const int top = ps.marginTop + ps.titleHeight + ps.titleSpacing + 2 * ps.rowHeight +
                    ps.headingHeight + 16 * ps.rowHeight;
    const int left = ps.marginLeft;
    const int right = ps.paperWidth - ps.marginRight;
    const int bottom = top + ps.rowHeight;
    auto has = [&](const std::string& prefix) {
        return std::any_of(dc.Log().begin(), dc.Log().end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    auto point = [](int x, int y) {
        return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    };
    // The left side runs from one unit under the box top down to the bottom, then the bottom edge,
    // then the right side back up to the top.
    EXPECT_TRUE(has("Line " + point(left, top + 1) + "-" + point(left, bottom)));
    EXPECT_TRUE(has("Line " + point(left, bottom) + "-" + point(right, bottom)));
    EXPECT_TRUE(has("Line " + point(right, bottom) + "-" + point(right, top)));
}

TEST(GatherTablePaper, ClosingLineByDirectionAndUnloading) {
    struct Case {
        bool uplift;
        bool unloading;
        std::array<std::string, 3> texts;
    };
    const Case cases[] = {
        {false, false, {"  最大沉降量:   8.00 mm", "最大回弹量:", "回弹率:"}},
        {true, false, {"  最大上拔量:   8.00 mm", "最大回弹量:", "回弹率:"}},
        {true, true, {"  最大上拔量:   8.00 mm", "最大回弹量:   6.00 mm", "回弹率: 75.00%"}},
    };
    for (const Case& c : cases) {
        GatherRig rig;
        rig.doc.GetProjectInfo().testDirection = c.uplift ? 2 : 1;
        rig.Settle(15, 2.0);
        // Deleting grades 15 down to 11 leaves only loading grades, and the rebound and ratio then
        // print as bare labels.
        if (!c.unloading) {
            for (int g = 15; g >= 11; --g) {
                rig.doc.GetTestData().DeleteGrade(g);
            }
        }
        // The maximum is the last loading grade's, not the largest.
        rig.Settle(9, 9.0);
        rig.Settle(10, 8.0);
        EXPECT_EQ(rig.table.ClosingLineTexts(), c.texts);
        ASSERT_EQ(rig.table.GetPageCount(), 1);
        const std::vector<std::string> texts = rig.PrintedTexts(1);
        for (const std::string& text : c.texts) {
            EXPECT_TRUE(Has(texts, text)) << text;
        }
        EXPECT_TRUE(Has(texts, c.uplift ? "上  拔 (mm)" : "沉  降 (mm)"));
    }
}

TEST(GatherTablePaper, ZeroSettlementGivesARatioOfZero) {
    GatherRig rig;
    // With every settlement zero the ratio prints 0.00% instead of dividing by zero.
    EXPECT_EQ(rig.table.ClosingLineTexts()[2], "回弹率:  0.00%");
}

TEST(GatherTablePaper, ClosingLineAloneOnTheNextPageWhenTheGradesFillAPage) {
    GatherRig rig;
    rig.table.GetPageCount();
    PAGE_SETUP& ps = rig.doc.GetPageSetup();
    // Room for exactly the sixteen grade rows (and a little more than nothing).
    ps.paperHeight = 3 * ps.rowHeight + ps.headingHeight + ps.titleSpacing + ps.titleHeight +
                     ps.marginBottom + ps.marginTop + 16 * ps.rowHeight + ps.rowHeight - 1;
    ASSERT_EQ(rig.table.GetPageCount(), 2);
    EXPECT_EQ(rig.table.GetRowsPerPage(), 16);
    const std::vector<std::string> first = rig.PrintedTexts(1);
    EXPECT_TRUE(Has(first, "1000"));
    EXPECT_FALSE(StartsAny(first, "  最大沉降量:"));
    const std::vector<std::string> second = rig.PrintedTexts(2);
    EXPECT_TRUE(StartsAny(second, "  最大沉降量:"));
    EXPECT_TRUE(Has(second, "回弹率:  0.00%"));
    EXPECT_FALSE(Has(second, "1000"));
    EXPECT_TRUE(Has(second, "序 号"));
}

TEST(GatherTablePaper, ZeroSizesGiveNoPagesAndNoDivision) {
    struct Case {
        const char* name;
        void (*spoil)(GatherRig&);
    };
    // Each case zeroes one size the paging depends on: the row height, the first body row's
    // height, the printable width, or every column width.
    const Case cases[] = {
        {"row height", [](GatherRig& r) { r.doc.GetPageSetup().rowHeight = 0; }},
        {"first row height", [](GatherRig& r) { r.table.SetRowHeight(1, 0); }},
        {"print width",
         [](GatherRig& r) {
             PAGE_SETUP& ps = r.doc.GetPageSetup();
             // Margins that add up to the paper width leave no printable width.
             ps.paperWidth = ps.marginLeft + ps.marginRight;
         }},
        {"grid width",
         [](GatherRig& r) {
             for (int col = 0; col < 6; ++col) {
                 r.table.SetColumnWidth(col, 0);
             }
         }},
    };
    for (const Case& c : cases) {
        GatherRig rig;
        c.spoil(rig);
        EXPECT_EQ(rig.table.GetPageCount(), 0) << c.name;
        EXPECT_TRUE(rig.PrintedTexts(1).empty()) << c.name;
        // The heading alone, asked for anyway, scales nothing by zero.
        RecordingDc dc(RecordingDc::Printer(254, 2100, 2970));
        dc.SetMapMode(MM_LOMETRIC);
        CPrintInfo info;
        // Printing the heading and rows straight away, with no page count, must still run without
        // dividing by zero; reaching the next case is the check.
        rig.table.PrintColumnHeaders(&dc, &info);
        rig.table.PrintRows(&dc, &info, 0);
    }
}

} // namespace
} // namespace kpx::test
