// Table printing: page counts from the page setup, the page layout in 0.1 mm, the default
// steps, the printed channel columns and the detail tables' paper form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "tests/tables/frame_cover.h"
#include "tests/tables/printed_boxes.h"
#include "tests/tables/record_table_rig.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::DocRig;
using test::TableRig;

using test::Count;
using test::Find;
using test::TextRun;

// A 0.1 mm page of A4 with y upward, one device pixel a logical unit.
struct PaperDc {
    // At 254 dpi a device dot is 0.1 mm. MM_LOMETRIC makes one logical unit equal one dot, so 2100
    // by 2970 is a full A4 page.
    PaperDc() : dc(RecordingDc::Printer(254, 2100, 2970)) { dc.SetMapMode(MM_LOMETRIC); }
    RecordingDc dc;
};

// A table of `rows` data rows under one header row, each row 20 pixels high (the header
// as tall as a row unless said), three columns of 50.
class ListTable : public CMyGrid {
public:
    using CMyGrid::CMyGrid;
    // Each cell's text names its own row and column. That lets a test tell which grid cell a
    // printed text came from.
    void FillTable() override {
        SetRowCount(1 + rows);
        SetColumnCount(3);
        SetFixedRowCount(1);
        for (int r = 0; r <= rows; ++r) {
            SetRowHeight(r, r == 0 ? headerHeight : rowHeight);
            for (int c = 0; c < 3; ++c) {
                SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
            }
        }
        for (int c = 0; c < 3; ++c) {
            SetColumnWidth(c, columnWidth);
        }
    }
    // Data rows under the single header row. With 0, the table has only its header.
    int rows = 0;
    int headerHeight = 20;
    int rowHeight = 20;
    int columnWidth = 50;
};

// ListRig holds a document with its default page setup, the table on that document's context, and
// a CPrintInfo whose current page the tests set.
struct ListRig : DocRig {
    ListRig() : table(Context()) {}
    ListTable table;
    CPrintInfo info;
};

TEST(TablePageCountTest, TheA4ExampleHoldsThirtySixRowsAPage) {
    ListRig rig;
    struct Case {
        int rows, pages;
    };
    // With 36 rows a page, 0 rows give no pages, 36 rows one page, and 37 rows two pages.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{36, 1}, Case{37, 2}, Case{72, 2}}) {
        rig.table.rows = c.rows;
        EXPECT_EQ(rig.table.GetPageCount(), c.pages) << c.rows;
    }
    // 2970 - 3 x 60 - 60 - 80 - 80 - 150 - 250 = 2170.
    EXPECT_EQ(rig.table.GetRowsAreaHeight(), 2170);
    // 2170 / 60 = 36.16, truncated to 36 rows a page.
    EXPECT_EQ(rig.table.GetRowsPerPage(), 36);
    // The printed heading height is written back to the page setup. With a header as tall as a
    // row, it equals the printed row height of 60.
    EXPECT_EQ(rig.doc.GetPageSetup().headingHeight, 60);
}

TEST(TablePageCountTest, TheHeadingKeepsTheScreensProportionAndIsWrittenBack) {
    ListRig rig;
    rig.table.rows = 10;
    rig.table.headerHeight = 40;
    EXPECT_EQ(rig.table.GetPageCount(), 1);
    // A header twice a row's height on screen prints at 2 * 60 = 120. The rows area then shrinks
    // by that amount and so holds fewer rows.
    EXPECT_EQ(rig.doc.GetPageSetup().headingHeight, 120);
    EXPECT_EQ(rig.table.GetRowsPerPage(), (2970 - 180 - 120 - 80 - 80 - 150 - 250) / 60);
}

// Sizes a grid or a page setup can have that leave nothing to divide by.
TEST(TablePageCountTest, ZeroSizesGiveNoPagesAndPrintNothing) {
    struct Case {
        const char* what;
        int rowHeight, firstRow, columns, paperHeight, paperWidth;
    };
    const Case cases[] = {
        {"row height", 0, 20, 50, 2970, 2100},   {"first data row", 60, 0, 50, 2970, 2100},
        {"print width", 60, 20, 0, 2970, 2100},  {"short paper", 60, 20, 50, 700, 2100},
        {"narrow paper", 60, 20, 50, 2970, 500},
    };
    // Each case zeroes one size. A zero row height or data-row height, a zero total column width,
    // or paper too short or too narrow leaves nothing to divide by. The page count then becomes 0
    // and PrintPage draws nothing at all.
    for (const Case& c : cases) {
        ListRig rig;
        rig.table.rows = 5;
        rig.table.rowHeight = c.firstRow;
        rig.table.columnWidth = c.columns;
        rig.doc.GetPageSetup().rowHeight = c.rowHeight;
        rig.doc.GetPageSetup().paperHeight = c.paperHeight;
        rig.doc.GetPageSetup().paperWidth = c.paperWidth;
        EXPECT_EQ(rig.table.GetPageCount(), 0) << c.what;
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &rig.info);
        EXPECT_TRUE(paper.dc.Log().empty()) << c.what;
    }
}

TEST(TablePrintPageTest, TheFooterStandsAtTheBottomOfThePageAreaAndFollowsTheAnnotationMode) {
    struct Case {
        int mode, page;
        bool footer;
    };
    // By these cases, mode 0 prints the footer on every page, mode 1 on none, and mode 2 on page 1
    // only.
    const Case cases[] = {{0, 1, true},  {0, 2, true}, {1, 1, false},
                          {1, 2, false}, {2, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        ListRig rig;
        rig.table.rows = 40; // page 2 holds 4 rows
        rig.doc.GetPrintOptions().annotation = c.mode;
        ASSERT_EQ(rig.table.GetPageCount(), 2);
        rig.info.m_nCurPage = c.page;
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &rig.info);
        const std::vector<TextRun> runs = paper.dc.TextRuns();
        const TextRun* tested = Find(runs, "试验：");
        EXPECT_EQ(tested != nullptr, c.footer) << c.mode << " page " << c.page;
        EXPECT_EQ(Find(runs, "校核：") != nullptr, c.footer);
        if (tested != nullptr) {
            // Below the margin, title, spacing, header block, heading and rows area.
            const int top = 250 + 80 + 80 + 120 + 60 + 2170;
            EXPECT_EQ(tested->x, 250);
            EXPECT_GE(tested->y, top);
            EXPECT_LT(tested->y, top + 60);
            // The second label stands three quarters of the way across the 1600-wide printed area.
            EXPECT_EQ(Find(runs, "校核：")->x, 250 + 3 * 1600 / 4);
        }
    }
}

TEST(TablePrintPageTest, DefaultRowsPrintTheGridTextsInScaledColumns) {
    ListRig rig;
    rig.table.rows = 40;
    ASSERT_EQ(rig.table.GetPageCount(), 2);
    PaperDc paper;
    rig.info.m_nCurPage = 2;
    rig.table.PrintPage(&paper.dc, &rig.info);
    const std::vector<TextRun> runs = paper.dc.TextRuns();
    // Page 2 holds rows 37 to 40. Row 36 belongs to page 1.
    EXPECT_EQ(Count(runs, "r37c0"), 1);
    EXPECT_EQ(Count(runs, "r40c2"), 1);
    EXPECT_EQ(Count(runs, "r36c0"), 0);
    // Column headers are the header row's texts but the last column's.
    EXPECT_EQ(Count(runs, "r0c0"), 1);
    EXPECT_EQ(Count(runs, "r0c2"), 0);
    // Page 3 does not exist.
    PaperDc beyond;
    rig.info.m_nCurPage = 3;
    rig.table.PrintPage(&beyond.dc, &rig.info);
    // Pages past the count draw nothing at all.
    EXPECT_TRUE(beyond.dc.Log().empty());
}

TEST(TablePrintPageTest, TheHeaderBlockNamesTheProjectOfAPileOrAFoundation) {
    struct Case {
        const char* what;
        bool foundation;
        double length, area, ratio;
        int diameter, shape;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"round pile",
         false,
         12.5,
         0,
         0,
         600,
         0,
         {"试验桩号： P-7", "桩长：  12.5 m", "桩径： Φ600 mm"}},
        {"square pile", false, 0, 0, 0, 400, 1, {"桩长：", "桩径： 400×400 mm"}},
        {"no diameter", false, 8, 0, 0, 0, 0, {"桩长：   8.0 m", "桩径："}},
        {"plate",
         true,
         0,
         2.25,
         0.125,
         0,
         0,
         {"试验点号： P-7", "压板面积： 2.25 ㎡", "置换率： 0.125"}},
        {"plate of no area", true, 0, 0, 0, 0, 0, {"压板面积：", "置换率："}},
    };
    for (const Case& c : cases) {
        ListRig rig;
        rig.table.rows = 3;
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        // The site and pile names are stored as GBK in fixed fields, while the expected printed
        // texts are written in UTF-8 in this source.
        CopyToField(p.siteName, Utf8ToGbk("江边大桥"));
        CopyToField(p.pileNo, Utf8ToGbk("P-7"));
        p.testDate = *FromLocal(2024, 3, 5, 10, 0, 0);
        p.foundation = c.foundation ? 1 : 0;
        p.pileLength = c.length;
        p.plateArea = c.area;
        p.replacementRatio = c.ratio;
        // By these cases, a zero length, diameter, area or ratio prints only its label. Shape 0
        // prints the diameter with a Φ prefix, and shape 1 prints it as a square, side × side.
        p.pileDiameter = c.diameter;
        rig.doc.GetPileShape() = c.shape;
        ASSERT_EQ(rig.table.GetPageCount(), 1);
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &rig.info);
        const std::vector<TextRun> runs = paper.dc.TextRuns();
        EXPECT_EQ(Count(runs, "工程名称： 江边大桥"), 1) << c.what;
        EXPECT_EQ(Count(runs, "测试日期： 2024-03-05"), 1) << c.what;
        for (const std::string& text : c.texts) {
            EXPECT_EQ(Count(runs, text), 1) << c.what << ": " << text;
        }
    }
}

TEST(TablePrintPageTest, TheTitleIsTheReportTitleAndTheTablesName) {
    struct Case {
        int index;
        const char* title;
    };
    // Indexes 8 and -3 print the same title as index 0.
    for (const Case c :
         {Case{0, "单桩竖向抗压静载试验加载详测表"}, Case{7, "压板静载试验加载详测表"},
          Case{8, "单桩竖向抗压静载试验加载详测表"}, Case{-3, "单桩竖向抗压静载试验加载详测表"}}) {
        TableRig<CLoadTable> rig;
        rig.doc.GetPrintOptions().titleIndex = c.index;
        ASSERT_GT(rig.table.GetPageCount(), 0);
        PaperDc paper;
        CPrintInfo info;
        rig.table.PrintPage(&paper.dc, &info);
        // The title must print exactly once, so the table's name is not repeated elsewhere on the
        // page.
        EXPECT_EQ(Count(paper.dc.TextRuns(), c.title), 1) << c.index;
    }
}

TEST(PrintedChannelsTest, AveragedChannelsInUseFirstThenOthersWithoutRepeats) {
    struct Case {
        const char* what;
        std::vector<int> used, averaged;
        std::vector<int> order;
    };
    // all lists channels 0 to 15, for cases where every channel is used or averaged.
    std::vector<int> all(16);
    for (int c = 0; c < 16; ++c) {
        all[c] = c;
    }
    // The expected orders show at least four columns, topped up with the lowest channels not
    // already chosen and listed in ascending order. That is why 0 stands before 1, 3 and 5 in the
    // first case.
    const Case cases[] = {
        {"1, 3, 5 averaged", {1, 3, 5}, {1, 3, 5}, {0, 1, 3, 5}},
        {"a new test", {0}, {0}, {0, 1, 2, 3}},
        {"nothing averaged", {0, 1}, {}, {0, 1, 2, 3}},
        // Every channel averaged but two in use: too few unaveraged channels to fill four.
        {"averaged but unused", {0, 1}, all, {0, 1, 2, 3}},
        {"sixteen", all, all, all},
    };
    for (const Case& c : cases) {
        DocRig rig;
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        // Both arrays are cleared first, so only the case's lists decide use and averaging.
        std::fill(std::begin(p.channelUse), std::end(p.channelUse), kChannelUnused);
        std::fill(std::begin(p.averaged), std::end(p.averaged), 0);
        for (int ch : c.used) {
            p.channelUse[ch] = kChannelTestPile;
        }
        for (int ch : c.averaged) {
            p.averaged[ch] = 1;
        }
        ListTable table(rig.Context());
        table.ArrangeChannelColumns();
        std::vector<int> order;
        for (int k = 0; k < table.GetPrintChannelCount(); ++k) {
            order.push_back(table.GetPrintChannel(k));
        }
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST(DetailTablePrintTest, PrintedRowsAreThePrintedSequence) {
    struct Case {
        const char* what;
        bool zeroMinuteRows;
        int loading, unloading;
    };
    const Case cases[] = {{"zero-minute rows", true, 20, 10}, {"without", false, 11, 6}};
    for (const Case& c : cases) {
        TableRig<CLoadTable> load;
        // Built from instrument records, the zero-load grade has two readings; none printed.
        load.AddReadings(0, 1);
        load.doc.GetPrintOptions().zeroMinuteRows = c.zeroMinuteRows ? 1 : 0;
        // The rig's test prints 20 loading rows with zero-minute rows and 11 without. For
        // unloading, it prints 10 and 6.
        EXPECT_EQ(load.table.GetPrintRowCount(), c.loading) << c.what;
        const std::vector<CTestTable::PrintedRow> rows = load.table.PrintedRows();
        EXPECT_EQ(rows.front(), (CTestTable::PrintedRow{1, 0})) << c.what;
        EXPECT_EQ(rows.back(), (CTestTable::PrintedRow{10, 1})) << c.what;
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(),
                                 [](const CTestTable::PrintedRow& r) { return r.grade == 0; }));

        TableRig<CUnloadTable> unload;
        unload.doc.GetPrintOptions().zeroMinuteRows = c.zeroMinuteRows ? 1 : 0;
        EXPECT_EQ(unload.table.GetPrintRowCount(), c.unloading) << c.what;
    }
    // Only the zero-load grade: nothing to print.
    TableRig<CLoadTable> rig;
    // Deleting grades 15 down to 1 leaves only grade 0. Since grade 0 is never printed, there are
    // no rows and no pages.
    for (int g = 15; g >= 1; --g) {
        rig.doc.GetTestData().DeleteGrade(g);
    }
    EXPECT_EQ(rig.table.GetPrintRowCount(), 0);
    EXPECT_EQ(rig.table.GetPageCount(), 0);
}

TEST(DetailTablePrintTest, TheLastPageEndsWithTheLastPrintedRow) {
    TableRig<CLoadTable> rig;
    rig.AddReadings(0, 1);
    // With a printed row height of 200, six rows fit a page, so 20 rows need 6 + 6 + 6 + 2, which
    // is four pages.
    rig.doc.GetPageSetup().rowHeight = 200; // six rows a page
    ASSERT_EQ(rig.table.GetPageCount(), 4);
    ASSERT_EQ(rig.table.GetRowsPerPage(), 6);
    CPrintInfo info;
    info.m_nCurPage = 4; // rows 18 and 19: grade 10
    PaperDc paper;
    rig.table.PrintPage(&paper.dc, &info);
    const std::vector<TextRun> runs = paper.dc.TextRuns();
    // The page holds only grade 10, whose load prints once in its merged cell. Grade 9's 900 is on
    // page 3.
    EXPECT_EQ(Count(runs, "1000"), 1);
    EXPECT_EQ(Count(runs, "900"), 0);
    PaperDc beyond;
    info.m_nCurPage = 5;
    rig.table.PrintPage(&beyond.dc, &info);
    // Page 5 lies past the count and draws nothing.
    EXPECT_TRUE(beyond.dc.Log().empty());
}

TEST(DetailTablePrintTest, RowsCarryTimesGaugesIncrementAndAverage) {
    TableRig<CLoadTable> rig;
    // Channel 0 of grade 1's reading 1 is set to 1.25. RecalcReadingTimes then rebuilds the
    // reading times that the minute columns print.
    rig.SetChannel(1, 1, 0, 1.25);
    rig.doc.RecalcReadingTimes();
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    CPrintInfo info;
    PaperDc paper;
    rig.table.PrintPage(&paper.dc, &info);
    const std::vector<TextRun> runs = paper.dc.TextRuns();
    // Headings of the default four gauge columns, channel numbers from 1.
    for (const char* heading : {"荷 载", "(kN)", "观测时间(分)", "本级", "累计", "读    数  (mm)",
                                "表 1", "表 4", "平均沉降(mm)"}) {
        EXPECT_GE(Count(runs, heading), 1) << heading;
    }
    // The rows of grade 1 (reading 0, reading 1) and grade 2's zero-minute row.
    const int h = 60;
    // The first data row lies below the margin, title, spacing, a two-row header block and the
    // heading.
    const int firstRowTop = 250 + 80 + 80 + 2 * h + rig.doc.GetPageSetup().headingHeight;
    auto row = [&](int j) {
        return test::TextsIn(runs, firstRowTop + j * h, firstRowTop + (j + 1) * h);
    };
    using Texts = std::vector<std::string>;
    // Row texts in order: load (only on a grade's first printed row), the grade's minutes,
    // cumulative minutes, gauges 1–4 with "--" for the three unused ones, increment and average.
    // The gauge, increment and average print as %7.2f.
    EXPECT_EQ(row(0), (Texts{"100", "0", "0", "   0.00", "--", "--", "--", "   0.00", "   0.00"}));
    EXPECT_EQ(row(1), (Texts{"5", "5", "   1.25", "--", "--", "--", "   1.25", "   1.25"}));
    // Grade 2's zero-minute row repeats the gauge 1.25. Its increment is 0.00, and its cumulative
    // time stays at grade 1's 5 minutes.
    EXPECT_EQ(row(2), (Texts{"200", "0", "5", "   1.25", "--", "--", "--", "   0.00", "   1.25"}));
}

TEST(DetailTablePrintTest, SixteenAveragedChannelsPrintSixteenGaugeColumns) {
    TableRig<CUnloadTable> rig;
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    for (int c = 0; c < 16; ++c) {
        p.channelUse[c] = kChannelTestPile;
        p.averaged[c] = 1;
        // Channel c holds c+1 on grade 11's reading 1. The average over sixteen channels is
        // therefore 136/16 = 8.50.
        rig.SetChannel(11, 1, c, c + 1.0);
    }
    // Direction 2 switches the average heading, and loadUnit 1 switches to kPa. Each heading is
    // expected exactly once.
    p.testDirection = 2;
    p.loadUnit = 1;
    ASSERT_GT(rig.table.GetPageCount(), 0);
    CPrintInfo info;
    PaperDc paper;
    rig.table.PrintPage(&paper.dc, &info);
    const std::vector<TextRun> runs = paper.dc.TextRuns();
    EXPECT_EQ(Count(runs, "表 16"), 1);
    EXPECT_EQ(Count(runs, "平均上拔(mm)"), 1);
    EXPECT_EQ(Count(runs, "(kPa)"), 1);
    // Columns this narrow print the numbers without their padding.
    int previousX = -1;
    for (int c = 1; c <= 16; ++c) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", c * 1.0);
        const TextRun* run = Find(runs, text);
        ASSERT_NE(run, nullptr) << text;
        // Each value 1.00 to 16.00 must stand to the right of the one before it. So the gauge
        // columns print in channel order.
        EXPECT_GT(run->x, previousX) << text;
        previousX = run->x;
    }
    // The increment from reading 0 and the average both give 8.50. Channel 8's own value is 8.00,
    // so it does not add to this count.
    EXPECT_GE(Count(runs, "8.50"), 2); // increment and average of the second row
}

using test::FrameCover;

// The lines below the column headers.
FrameCover CoverBelow(const RecordingDc& dc, int top) {
    // Only strokes from the first row's top down to the page foot are kept. This leaves out the
    // title and the header block.
    return test::CoverOf(test::ReadPage(dc), top, std::numeric_limits<int>::max());
}

// A grid line mode, with whether lines across rows and lines down columns are expected under it.
struct GridLineCase {
    int mode;
    bool across, down;
};
constexpr GridLineCase kGridLineCases[] = {{GVL_BOTH, true, true},
                                           {GVL_HORZ, true, false},
                                           {GVL_VERT, false, true},
                                           {GVL_NONE, false, false}};

// The rows' frame against the lines a frame round every cell draws: per column boundary one
// run over the given height, per row bottom one run over the given span, nothing else.
void ExpectFrame(const FrameCover& cover, const std::vector<int>& downAt, int top, int bottom,
                 const std::map<int, std::pair<int, int>>& acrossAt, int maxStrokes,
                 const std::string& what) {
    std::vector<int> xs;
    for (const auto& [x, runs] : cover.down) {
        xs.push_back(x);
        // Each vertical line must be one unbroken run from the rows' top to their bottom, within
        // one dot.
        ASSERT_EQ(runs.size(), 1u) << what << " x=" << x;
        EXPECT_LE(runs[0].first, top + 1) << what << " x=" << x;
        EXPECT_GE(runs[0].second, bottom - 1) << what << " x=" << x;
        EXPECT_LE(runs[0].second, bottom + 1) << what << " x=" << x;
    }
    EXPECT_EQ(xs, downAt) << what;
    std::vector<int> ys;
    for (const auto& [y, runs] : cover.across) {
        ys.push_back(y);
    }
    std::vector<int> wanted;
    for (const auto& [y, span] : acrossAt) {
        wanted.push_back(y);
        const auto at = cover.across.find(y);
        // A missing line is skipped here. The ys == wanted check below reports it instead, so the
        // end iterator is never dereferenced.
        if (at == cover.across.end()) {
            continue;
        }
        ASSERT_EQ(at->second.size(), 1u) << what << " y=" << y;
        EXPECT_LE(std::abs(at->second[0].first - span.first), 1) << what << " y=" << y;
        EXPECT_LE(std::abs(at->second[0].second - span.second), 1) << what << " y=" << y;
    }
    EXPECT_EQ(ys, wanted) << what;
    // One stroke a row and a column boundary, not one round each cell.
    EXPECT_LE(cover.strokes, maxStrokes) << what;
}

TEST(DetailTablePrintTest, TheRowsFrameIsWholeLinesWhereTheCellsHaveEdges) {
    // Grades 1..10 of five readings, all printed: pages of six rows, so page 2 starts inside
    // grade 2 (its readings 1 to 4) and cuts grade 3 after two rows.
    for (const GridLineCase& c : kGridLineCases) {
        TableRig<CLoadTable> rig;
        for (int g = 1; g <= 10; ++g) {
            rig.AddReadings(g, 3);
        }
        rig.doc.GetPageSetup().rowHeight = 200;
        rig.table.SetGridLines(c.mode);
        // Ten grades split into 9 pages of 6 rows. Page 2 starts inside grade 2 and ends two rows
        // into grade 3.
        ASSERT_EQ(rig.table.GetPageCount(), 9);
        ASSERT_EQ(rig.table.GetRowsPerPage(), 6);
        CPrintInfo info;
        info.m_nCurPage = 2;
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &info);

        const int h = 200;
        const int top = 250 + 80 + 80 + 2 * h + rig.doc.GetPageSetup().headingHeight;
        const int bottom = top + 6 * h;
        // The nine columns share the 1600-dot width equally. Column k's left edge is 250 +
        // k*1600/9.
        auto x = [](int k) { return 250 + k * 1600 / 9; };
        // The left edge x(0) is drawn in every mode, even GVL_NONE. The other boundaries are drawn
        // only when lines go down.
        std::vector<int> downAt{x(0)};
        if (c.down) {
            for (int k = 1; k <= 9; ++k) {
                downAt.push_back(x(k));
            }
        }
        // Under a row that ends a grade cell from the left edge, under the others from the
        // grade column; nothing at all without lines across, not even under a grade cell.
        std::map<int, std::pair<int, int>> acrossAt;
        if (c.across) {
            for (int j = 0; j < 6; ++j) {
                // Row 3 is grade 2's last reading, and row 5 is the page's last row, inside grade
                // 3. These two close a merged grade cell, so their line spans the grade column
                // too.
                const bool closes = j == 3 || j == 5;
                acrossAt[top + (j + 1) * h] = {closes ? x(0) : x(1), x(9)};
            }
        }
        // 6 row lines, 10 column boundaries, and one extra stroke.
        ExpectFrame(CoverBelow(paper.dc, top), downAt, top, bottom, acrossAt, 6 + 10 + 1,
                    "mode " + std::to_string(c.mode));
        // The load of each grade cell once, in its merged cell.
        const std::vector<TextRun> runs = paper.dc.TextRuns();
        // Grade 2's load still prints once on page 2, even though its first reading is on page 1.
        EXPECT_EQ(Count(runs, "200"), 1) << c.mode;
        EXPECT_EQ(Count(runs, "300"), 1) << c.mode;
    }
}

TEST(DetailTablePrintTest, APageStartingInsideAGradeCountsFromItsReadingZero) {
    // Page 2 starts with grade 2's reading 1: its increment is from reading 0 on page 1 and
    // its cumulative time adds grade 0's and grade 1's times. (The grade's load stands in the
    // middle of its merged cell, below this row.)
    TableRig<CLoadTable> rig;
    for (int g = 1; g <= 10; ++g) {
        rig.AddReadings(g, 3);
    }
    rig.SetChannel(2, 0, 0, 1.00);
    rig.SetChannel(2, 1, 0, 1.75);
    rig.doc.GetPageSetup().rowHeight = 200;
    ASSERT_EQ(rig.table.GetPageCount(), 9);
    const CTestData& data = rig.doc.GetTestData();
    READING_REC rec;
    data.GetReading(rec, 2, 1);
    // Grade times below zero count as 0 in the cumulative time that the expected row adds up.
    const long long before = std::max(0, data.GetGradeTime(0)) + std::max(0, data.GetGradeTime(1));
    CPrintInfo info;
    info.m_nCurPage = 2;
    PaperDc paper;
    rig.table.PrintPage(&paper.dc, &info);
    const std::vector<TextRun> runs = paper.dc.TextRuns();
    const int top = 250 + 80 + 80 + 2 * 200 + rig.doc.GetPageSetup().headingHeight;
    const std::vector<std::string> texts = test::TextsIn(runs, top, top + 200);
    // The columns of a row this high are narrow for the font: the numbers lose their padding.
    const std::vector<std::string> wanted{std::to_string(rec.minutes),
                                          std::to_string(before + rec.minutes),
                                          "1.75",
                                          "--",
                                          "--",
                                          "--",
                                          "0.75",
                                          "1.75"};
    // The increment 0.75 is 1.75 less reading 0's 1.00, which was printed on page 1.
    EXPECT_EQ(texts, wanted);
}

TEST(DetailTablePrintTest, PagesPrintTheTestAsItIsWhenItChangedAfterTheCount) {
    struct Case {
        const char* what;
        void (*change)(DocRig&);
        const char* absent;  // a text of the page as counted
        const char* present; // a text only the changed test prints
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"grade deleted", [](DocRig& r) { r.doc.GetTestData().DeleteGrade(1); }, "100", nullptr},
        {"readings added",
         [](DocRig& r) {
             r.AddReadings(1, 1);
             r.SetChannel(1, 2, 0, 4.5);
         },
         nullptr, "   4.50"},
        {"zero-minute rows off", [](DocRig& r) { r.doc.GetPrintOptions().zeroMinuteRows = 0; },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TableRig<CLoadTable> rig;
        // The count is taken before the change. Each case then checks that the page prints the
        // changed test anyway.
        ASSERT_EQ(rig.table.GetPageCount(), 1) << c.what;
        c.change(rig);
        const std::vector<CTestTable::PrintedRow> rows = rig.table.PrintedRows();
        // After the change, the row count and the list of printed rows agree.
        EXPECT_EQ(rig.table.GetPrintRowCount(), static_cast<int>(rows.size())) << c.what;
        CPrintInfo info;
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &info);
        const std::vector<TextRun> runs = paper.dc.TextRuns();
        if (c.absent != nullptr) {
            EXPECT_EQ(Count(runs, c.absent), 0) << c.what;
        }
        if (c.present != nullptr) {
            // The gauge, the increment from reading 0's 0.00, the average.
            EXPECT_EQ(Count(runs, c.present), 3) << c.what;
        }
        // One load text a printed grade, one minutes text a printed row.
        std::set<int> grades;
        for (const CTestTable::PrintedRow& r : rows) {
            grades.insert(r.grade);
        }
        for (int g : grades) {
            EXPECT_EQ(Count(runs, std::to_string(rig.doc.GetTestData().GetGradeLoad(g))), 1)
                << c.what << " grade " << g;
        }
        int rowTexts = 0;
        for (const TextRun& r : runs) {
            // With one channel in use, each printed row shows "--" for its three unused gauge
            // columns. So three times the row count checks that exactly the listed rows printed.
            rowTexts += r.text == "--" ? 1 : 0;
        }
        EXPECT_EQ(rowTexts, 3 * static_cast<int>(rows.size())) << c.what;
    }
}

TEST(TablePrintPageTest, DefaultRowsFrameIsWholeLinesWhereTheCellsHaveEdges) {
    // Page 2 of 40 rows: four rows under the heading, three columns of 1600 / 3 each.
    for (const GridLineCase& c : kGridLineCases) {
        ListRig rig;
        rig.table.rows = 40;
        rig.table.SetGridLines(c.mode);
        ASSERT_EQ(rig.table.GetPageCount(), 2);
        rig.info.m_nCurPage = 2;
        PaperDc paper;
        rig.table.PrintPage(&paper.dc, &rig.info);
        const int top = 250 + 80 + 80 + 120 + 60;
        const int bottom = top + 4 * 60;
        // Three 50-wide columns are scaled from 150 to 1600 dots. Column 0's right edge is 250 +
        // 80000/150 = 250 + 533.
        auto right = [](int k) { return 250 + (k + 1) * 50 * 1600 / 150; };
        // The left edge at 250 is drawn in every mode.
        std::vector<int> downAt{250};
        if (c.down) {
            for (int k = 0; k < 3; ++k) {
                downAt.push_back(right(k));
            }
        }
        std::map<int, std::pair<int, int>> acrossAt;
        if (c.across) {
            for (int j = 0; j < 4; ++j) {
                // Default rows have no merged cells, so each line across spans from the left edge
                // to the last column's right edge.
                acrossAt[top + (j + 1) * 60] = {250, right(2)};
            }
        }
        ExpectFrame(CoverBelow(paper.dc, top), downAt, top, bottom, acrossAt, 4 + 4,
                    "mode " + std::to_string(c.mode));
    }
}

TEST(DetailTablePrintTest, AReadingWithNoSettlingChannelAveragesZero) {
    TableRig<CLoadTable> rig;
    rig.SetChannel(2, 1, 0, 3.0);
    // Channel 0 is moved to the anchor pile after its reading is set. ArrangeChannelColumns then
    // rebuilds the printed columns from the new use.
    rig.doc.GetProjectInfo().channelUse[0] = kChannelAnchorPile;
    rig.table.ArrangeChannelColumns();
    // No channel is on the test pile, so the average is 0.0, not a quotient over zero channels.
    EXPECT_DOUBLE_EQ(rig.table.CalcReadingAverage(2, 1), 0.0);
    // The printed gauge still shows the reading, 3.0, even though the channel is not averaged.
    EXPECT_DOUBLE_EQ(rig.table.GetPrintDisplacement(0), 3.0);
}

} // namespace
} // namespace kpx
