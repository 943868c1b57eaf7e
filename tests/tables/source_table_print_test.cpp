// The raw-record table on paper: page counts with the first page's header block, the header
// block's texts, the printed channel columns, rows grouped by load and loading flag, the
// this-grade settlement and the footer on every page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "tests/tables/frame_cover.h"
#include "tests/tables/printed_boxes.h"
#include "tests/tables/record_table_rig.h"

namespace kpx {
namespace {

using test::Count;
using test::Find;
using test::PaperDc;
using test::RecordTableRig;
using test::TextRun;
using test::TextsIn;
using Texts = std::vector<std::string>;

// Row height 60; the printed heading is the screen's 49-pixel header against its 17-pixel
// rows: 49 x 60 / 17 = 172.
constexpr int kHeading = 172;
// Paper 2680 high: 2680 - 172 - 80 - 80 - 150 - 250 - 60 = 1888, 31 rows a page, 20 on the
// first.
constexpr int kPaper31 = 2680;

// Records fills whole grades of four rows, and Print renders one page on fresh paper so the
// returned runs belong to that page alone.
struct SourcePrintRig : RecordTableRig<CSourceTable> {
    using RecordTableRig::RecordTableRig;
    void Records(int n) {
        for (int i = 0; i < n; ++i) {
            // Record i joins grade 1 + i / 4 with load 100 times the grade and loading flag 1:
            // records 0 to 3 are grade 1 at 100, 4 to 7 grade 2 at 200.
            AddRecord(1 + i / 4, 5, i % 4, 1, 100 * (1 + i / 4));
        }
    }
    std::vector<TextRun> Print(int page) {
        PaperDc paper;
        CPrintInfo info;
        info.m_nCurPage = page;
        table.PrintPage(&paper.dc, &info);
        return paper.dc.TextRuns();
    }
};

TEST(SourceTablePageCountTest, TheFirstPageGivesElevenRowsToTheHeaderBlock) {
    struct Case {
        int records, pages;
    };
    // Worked with 20 rows on the first page and 31 after it: 20 records fill one page, 21 need
    // two, 51 = 20 + 31 still two, 52 three, 82 = 20 + 62 three, 83 four; no record gives no page.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{51, 2}, Case{52, 3},
                         Case{82, 3}, Case{83, 4}}) {
        SourcePrintRig rig;
        rig.doc.GetPageSetup().paperHeight = kPaper31;
        rig.Records(c.records);
        EXPECT_EQ(rig.table.GetPageCount(), c.pages) << c.records;
        if (c.records > 0) {
            // Counting pages stores the printed heading height in the page setup, so it can be
            // read back here.
            EXPECT_EQ(rig.doc.GetPageSetup().headingHeight, kHeading);
            EXPECT_EQ(rig.table.GetRowsPerPage(), 31);
            EXPECT_EQ(rig.table.GetFirstPageRows(), 20);
        }
    }
}

TEST(SourceTablePageCountTest, APageThatHoldsElevenRowsOrFewerOrNoRowAtAllGivesNoPage) {
    struct Case {
        const char* what;
        int paperHeight, rowHeight, firstRowHeight, pages;
    };
    // 792 + 60 x rows: 11 rows at 1452, 12 at 1512.
    const Case cases[] = {
        {"eleven rows", 1511, 60, 17, 0}, {"twelve rows", 1512, 60, 17, 2},
        {"row height 0", 2970, 0, 17, 0}, {"first row of no height", 2970, 60, 0, 0},
        {"no paper", 0, 60, 17, 0},
    };
    // 792 is 2680 - 1888: the top margin, the two 80 bands, the bottom margin, the heading and one
    // 60 row. At 1511 a page holds only 11 rows, all taken by the header block, so no page; at
    // 1512 the first page keeps one row and two records need two pages.
    for (const Case& c : cases) {
        SourcePrintRig rig;
        rig.Records(2);
        rig.doc.GetPageSetup().paperHeight = c.paperHeight;
        rig.doc.GetPageSetup().rowHeight = c.rowHeight;
        rig.table.FillTable();
        // The height is set after FillTable so the filled grid carries the case's first-row height
        // when the count is read.
        rig.table.SetRowHeight(1, c.firstRowHeight);
        EXPECT_EQ(rig.table.GetPageCount(), c.pages) << c.what;
        if (c.pages == 0) {
            // With no page, printing page 1 draws nothing at all.
            EXPECT_TRUE(rig.Print(1).empty()) << c.what;
        }
    }
}

TEST(SourceTablePrintTest, PageOneCarriesTheHeaderBlockAndEveryPageTheFooter) {
    SourcePrintRig rig;
    rig.doc.GetPageSetup().paperHeight = kPaper31;
    rig.Records(30);
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    // Texts with Chinese characters go in through the GBK conversion; plain ASCII is copied as is.
    CopyToField(p.siteName, Utf8ToGbk("江边大桥"));
    CopyToField(p.pileNo, Utf8ToGbk("P-7"));
    p.pileLength = 12.5;
    p.pileDiameter = 600;
    INSTRUMENT_INFO& ins = rig.doc.GetInstrumentInfo();
    ins.testDate = test::kRecordStart;
    ins.maxLoad = 3000;
    ins.jackCount = 2;
    ins.cylinderBore = 320;
    CopyToField(ins.jackNo, "J-1");
    CopyToField(ins.gaugeNo[0], "G-100");
    CopyToField(ins.pressureSensorNo, "PS-9");
    TEST_HEADER& th = rig.doc.m_TestHeader;
    th.longitude = 113.5;
    th.latitude = 22.25;
    CopyToField(th.uploadNo, "U-42");
    CopyToField(th.testStandard, Utf8ToGbk("慢速维持荷载法"));
    th.pressureCalc = 0;
    rig.doc.GetPrintOptions().annotation = 2; // first page only, which this table overrides
    ASSERT_EQ(rig.table.GetPageCount(), 2);

    const std::vector<TextRun> one = rig.Print(1);
    for (const char* text : {
             "单桩竖向抗压静载试验原始记录表",
             "  工程名称：江边大桥",
             "  试验桩号：P-7",
             "  测试时间：2013-05-01  08:00",
             "  桩长： 12.5 m",
             "  桩径：600 mm",
             "  GPS坐标信息：经度=113.500000, 纬度=22.250000",
             "  测试仪器编号：U-42",
             "  试验方法：慢速维持荷载法",
             "  最大预估载荷：3000 kN",
             "  千斤顶编号：J-1",
             "  千斤顶数量：2",
             "  千斤顶内径：320 mm",
             "  位移测试通道：s1   ",
             "  锚桩位移监测通道：无",
             "  位移传感器编号：G-100    ",
             "  压力传感器类型：油压",
             "  压力传感器编号：PS-9",
             "  加载读数间隔：0    5    10    15    15    15    30    30    ...  分",
             "  卸载读数间隔：0    15    15    30    30    30    ...  分",
             "试验：",
             "校核：",
         }) {
        EXPECT_EQ(Count(one, text), 1) << text;
    }
    // The footer stands at the foot of the page area: 250 + 80 + 80 + 172 + 1888.
    const TextRun* footer = Find(one, "试验：");
    ASSERT_NE(footer, nullptr);
    // 250 + 80 + 80 + 172 + 1888 = 2470, and the footer text lies within the next 60-unit row.
    EXPECT_GE(footer->y, 2470);
    EXPECT_LT(footer->y, 2530);

    const std::vector<TextRun> two = rig.Print(2);
    EXPECT_EQ(Count(two, "单桩竖向抗压静载试验原始记录表"), 1);
    EXPECT_EQ(Count(two, "  工程名称：江边大桥"), 0);
    EXPECT_EQ(Count(two, "试验："), 1);
    // Printing leaves the annotation option as it was, though the footer printed on page 2
    // regardless.
    EXPECT_EQ(rig.doc.GetPrintOptions().annotation, 2);
    // Page 3 lies past the two-page table and draws nothing.
    EXPECT_TRUE(rig.Print(3).empty());
}

TEST(SourceTablePrintTest, TheHeaderBlockFollowsThePressureInputAndTheFoundationFlag) {
    struct Case {
        int calc;
        const char* text;
    };
    // pressureCalc picks the line: 0 prints the cylinder bore, 1 the calibration table number
    // taken from jackNo, 2 force from pressure and 3 pressure from force, both with K and B to six
    // places and B's sign joined to the term.
    const Case cases[] = {
        {0, "  千斤顶内径：320 mm"},
        {1, "  率定表编号：J-1"},
        {2, "  率定方程：F(KN) = 1.500000*P(Mpa)-0.250000"},
        {3, "  回归方程：P(Mpa) = 1.500000*F(KN)-0.250000"},
    };
    for (const Case& c : cases) {
        SourcePrintRig rig;
        rig.Records(1);
        INSTRUMENT_INFO& ins = rig.doc.GetInstrumentInfo();
        ins.cylinderBore = 320;
        CopyToField(ins.jackNo, "J-1");
        rig.doc.m_TestHeader.pressureCalc = static_cast<std::uint8_t>(c.calc);
        rig.doc.m_TestHeader.equationK = 1.5f;
        rig.doc.m_TestHeader.equationB = -0.25f;
        ASSERT_EQ(rig.table.GetPageCount(), 1);
        EXPECT_EQ(Count(rig.Print(1), c.text), 1) << c.calc;
    }
    SourcePrintRig plate;
    plate.Records(1);
    PROJECT_INFO& p = plate.doc.GetProjectInfo();
    // Foundation 1 relabels the pile number and adds plate area and replacement ratio; load unit 1
    // prints the maximum load in kPa.
    p.foundation = 1;
    p.loadUnit = 1;
    p.plateArea = 2.25;
    p.replacementRatio = 0.125;
    CopyToField(p.pileNo, "B-2");
    // Channels at indexes 2 and 3 are anchor piles and print one-based, as s3 and s4.
    plate.UseChannels({{0, kChannelTestPile}, {2, kChannelAnchorPile}, {3, kChannelAnchorPile}});
    plate.doc.GetInstrumentInfo().pressurePair = 0;
    // Interval 11 lies past the six listed, so the unloading line still ends in the same ellipsis.
    plate.doc.GetInstrumentInfo().unloadIntervals[11] = 60;
    ASSERT_EQ(plate.table.GetPageCount(), 1);
    const std::vector<TextRun> runs = plate.Print(1);
    for (const char* text :
         {"  试验点号：B-2", "  压板面积：2.25 ㎡", "  置换率：0.125", "  最大预估载荷：0 kPa",
          "  锚桩位移监测通道：s3   s4   ", "  压力传感器类型：力",
          "  卸载读数间隔：0    15    15    30    30    30    ...  分"}) {
        EXPECT_EQ(Count(runs, text), 1) << text;
    }
}

TEST(SourceTablePrintTest, ColumnHeadersShowTheGridsHeadersAndTheTwoLevelGaugeHeading) {
    for (const int direction : {1, 2}) {
        SourcePrintRig rig;
        rig.doc.GetProjectInfo().testDirection = direction;
        rig.Records(1);
        ASSERT_EQ(rig.table.GetPageCount(), 1);
        const std::vector<TextRun> runs = rig.Print(1);
        for (const char* text : {"本级", "荷载", "(kN)", "实测", "(MPa)", "时:分", "间隔", "(分)",
                                 "备注", "实  测  读  数 (mm)", "表 1", "表 2", "表 3", "表 4"}) {
            EXPECT_GE(Count(runs, text), 1) << text;
        }
        // Direction 2 prints one settlement label twice and every other direction the other label
        // twice, never both.
        EXPECT_EQ(Count(runs, "上拔"), direction == 2 ? 2 : 0);
        EXPECT_EQ(Count(runs, "沉降"), direction == 2 ? 0 : 2);
    }
}

TEST(SourceTablePrintTest, PrintedChannelsShowTheGridColumnThatDisplaysThem) {
    // Channels 1, 2, 5 in use (2 on an anchor pile): paper order 1, 2, 3, 5.
    SourcePrintRig rig(3);
    // Zero-based channels 0, 1 and 4 are in use; the paper also keeps a column for channel 3,
    // which sits between them.
    rig.UseChannels({{0, kChannelTestPile}, {1, kChannelAnchorPile}, {4, kChannelTestPile}});
    RAW_RECORD& r = rig.AddRecord(1, 0);
    r.displacement[0] = 1.0;
    r.displacement[1] = 9.0;
    r.displacement[4] = 2.0;
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    const std::vector<TextRun> runs = rig.Print(1);
    for (const char* text : {"表 1", "表 2", "表 3", "表 5"}) {
        EXPECT_EQ(Count(runs, text), 1) << text;
    }
    // Rows start under the block, the heading: 250 + 80 + 80 + 660 + 172.
    const int top = 1242;
    // The unused channel 3 and anchor channel 2 both print "--", so the 9.0 reading stays out of
    // the average "1.50" = (1.0 + 2.0) / 2, and the settlement is 1.50 because the first grade
    // counts from 0.
    EXPECT_EQ(TextsIn(runs, top, top + 60), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.00",
                                                   "--", "--", "  2.00", "1.50", "  1.50"}));

    // The channel setup takes channel 2 off the project; the instrument's columns stay, and
    // channel 5 still prints its own reading, not the one beside it in the grid.
    rig.doc.GetProjectInfo().channelUse[1] = kChannelUnused;
    const std::vector<TextRun> moved = rig.Print(1);
    EXPECT_EQ(Count(moved, "表 3"), 1);
    EXPECT_EQ(TextsIn(moved, top, top + 60), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.00",
                                                    "--", "--", "  2.00", "1.50", "  1.50"}));
    // After the grid is rearranged, paper column 2 (channel 3) has no grid column, shown as -1,
    // and paper column 3 (channel 5) reads grid column 2.
    rig.table.ArrangeChannelColumns();
    EXPECT_EQ(rig.table.GetGridChannelOffset(0), 0);
    EXPECT_EQ(rig.table.GetGridChannelOffset(1), 1);
    EXPECT_EQ(rig.table.GetGridChannelOffset(2), -1);
    EXPECT_EQ(rig.table.GetGridChannelOffset(3), 2);
}

TEST(SourceTablePrintTest, RowsGroupByLoadAndLoadingFlagWithinThePage) {
    SourcePrintRig rig;
    rig.doc.GetPageSetup().paperHeight = kPaper31;
    // Grade 1 loading at 100 for 18 records, then the same load unloading, 6 records.
    for (int i = 0; i < 24; ++i) {
        // Grade 1 loads (flag 1) for 18 records, then grade 2 unloads (flag 0) at the same load
        // 100; record i reads 0.1 x (i + 1).
        RAW_RECORD& r = rig.AddRecord(i < 18 ? 1 : 2, 5, i, i < 18 ? 1 : 0, 100);
        r.displacement[0] = 0.1 * (i + 1);
    }
    ASSERT_EQ(rig.table.GetPageCount(), 2);
    const std::vector<TextRun> one = rig.Print(1);
    // Page 1 holds 20 records: two cells, the loading one over 18 rows.
    EXPECT_EQ(Count(one, "100"), 2);
    const TextRun* loading = Find(one, "100");
    ASSERT_NE(loading, nullptr);
    const int top = 1242;
    EXPECT_GT(loading->y, top + 8 * 60);
    // The load is centred in its 18-row cell: 1242 + 18 x 60 / 2 = 1782, between rows 8 and 10.
    EXPECT_LT(loading->y, top + 10 * 60);
    // Page 2 starts a new cell for the rest of the unloading records.
    const std::vector<TextRun> two = rig.Print(2);
    EXPECT_EQ(Count(two, "100"), 1);
    // Page 2's rows start under the heading: 250 + 80 + 80 + 172.
    const Texts first = TextsIn(two, 582, 642);
    EXPECT_NE(std::find(first.begin(), first.end(), "  2.10"), first.end());
}

using test::CoverOf;
using test::FrameCover;

TEST(SourceTablePrintTest, TheRowsFrameIsWholeLinesRoundEveryCell) {
    // Page 2 of 60 records in grade cells of 4: 31 full rows from y = 582, the grade cells ending
    // on the page's rows 3, 7, ...; 12 printed columns (four channels).
    struct Case {
        int mode;
        bool across, down;
    };
    const Case cases[] = {{GVL_BOTH, true, true},
                          {GVL_HORZ, true, false},
                          {GVL_VERT, false, true},
                          {GVL_NONE, false, false}};
    for (const Case& c : cases) {
        SourcePrintRig rig;
        rig.doc.GetPageSetup().paperHeight = kPaper31;
        // Sixty records make 20 + 31 + 9, three pages; page 2 holds records 20 to 50, and since 20
        // is a multiple of 4 the grade cells end on the page's rows 3, 7 and so on, while the last
        // row closes because the page ends.
        rig.Records(60);
        rig.table.SetGridLines(c.mode);
        ASSERT_EQ(rig.table.GetPageCount(), 3);
        test::PaperDc paper;
        CPrintInfo info;
        info.m_nCurPage = 2;
        rig.table.PrintPage(&paper.dc, &info);
        const int top = 582;
        const int rows = 31;
        const int bottom = top + rows * 60;
        const FrameCover cover = CoverOf(test::ReadPage(paper.dc), top, bottom);

        // Boundaries 0 and 1 close the grade cells whatever the mode; the others carry lines
        // down only with vertical grid lines. Each runs the whole height of the rows.
        ASSERT_EQ(cover.down.size(), c.down ? 13u : 2u) << c.mode;
        for (const auto& [x, runs] : cover.down) {
            ASSERT_EQ(runs.size(), 1u) << c.mode << " x=" << x;
            EXPECT_LE(runs[0].first, top + 1) << c.mode << " x=" << x;
            EXPECT_GE(runs[0].second, bottom - 1) << c.mode << " x=" << x;
        }
        const int left = cover.down.begin()->first;
        const int gradeRight = std::next(cover.down.begin())->first;
        const int right = cover.down.rbegin()->first;
        // Under each row a line across the row with horizontal grid lines, from the left
        // edge where a grade cell ends; without them only the grade cell's.
        for (int j = 0; j < rows; ++j) {
            const bool closes = j % 4 == 3 || j == rows - 1;
            if (!c.across && !closes) {
                continue;
            }
            bool found = false;
            // The one-unit window allows for rounding of the line's y.
            for (int y = top + (j + 1) * 60 - 1; y <= top + (j + 1) * 60; ++y) {
                const auto at = cover.across.find(y);
                if (at == cover.across.end()) {
                    continue;
                }
                found = true;
                ASSERT_EQ(at->second.size(), 1u) << c.mode << " row " << j;
                // With horizontal lines a closing row spans left to right and any other row starts
                // at the grade column's right edge, since the grade cell runs on; without them
                // only a closing row draws, across the grade column alone.
                EXPECT_LE(at->second[0].first, (closes ? left : gradeRight) + 1)
                    << c.mode << " row " << j;
                EXPECT_GE(at->second[0].second, (c.across ? right : gradeRight) - 1)
                    << c.mode << " row " << j;
            }
            EXPECT_TRUE(found) << c.mode << " row " << j;
        }
        // One stroke a row and a column boundary, not one round each cell.
        EXPECT_LE(cover.strokes, rows + 13 + 1) << c.mode;
    }
}

TEST(SourceTablePrintTest, TheGradeSettlementIsMeasuredFromTheRowBeforeTheGrade) {
    SourcePrintRig rig;
    struct Rec {
        int id;
        double d;
    };
    const Rec recs[] = {{0, 0.25}, {1, 0.50}, {1, 1.00}, {2, 1.50}, {2, 2.25}, {3, 3.00}};
    for (const Rec& r : recs) {
        rig.AddRecord(r.id, 5, 0, 1, 100 * (r.id + 1)).displacement[0] = r.d;
    }
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    const std::vector<TextRun> runs = rig.Print(1);
    // Settlement is the reading less its grade's base: grade 1 rows count from 0.0, giving 0.50
    // and 1.00; grade 2 from 1.00, the last grade-1 reading, giving 0.50 and 1.25; grade 3 from
    // 2.25, giving 0.75.
    const char* settlement[] = {"0.25", "0.50", "1.00", "0.50", "1.25", "0.75"};
    for (int i = 0; i < 6; ++i) {
        const Texts row = TextsIn(runs, 1242 + 60 * i, 1302 + 60 * i);
        ASSERT_GE(row.size(), 3u) << i;
        // The settlement is the second-to-last text printed in the row.
        EXPECT_EQ(row[row.size() - 2], settlement[i]) << i;
    }
    const std::vector<RAW_RECORD>& raws = rig.doc.GetRawRecords();
    const int avg = rig.table.AverageColumn();
    // GetGradeFirstValue gives each row's base: rows 0 and 2 give 0.0, row 4 the 1.0 before its
    // grade, row 5 2.25, and rows outside the records, 9 and -1, give 0.0.
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, 0, avg), 0.0);
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, 2, avg), 0.0);
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, 4, avg), 1.0);
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, 5, avg), 2.25);
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, 9, avg), 0.0);
    EXPECT_DOUBLE_EQ(rig.table.GetGradeFirstValue(raws, -1, avg), 0.0);
}

} // namespace
} // namespace kpx
