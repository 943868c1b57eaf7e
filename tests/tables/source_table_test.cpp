// The raw-record table: its cells from the records (early records, kinds, colours, the
// channel list), merged grade cells and row lines on screen, the pick of a snapshot, and
// the bounds it keeps when counts and records disagree.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "record/update_hint.h"
#include "tests/tables/record_table_rig.h"

namespace kpx {
namespace {

using test::ExtendedDisplay;
using test::kRecordStart;
using test::RecordTableRig;
using Texts = std::vector<std::string>;

// COLORREF keeps a colour as 0x00BBGGRR, so the blue byte is the highest one and the red byte the
// lowest. These four values are the foreground colours the table is expected to set.
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrange = 0x0074E8;
constexpr COLORREF kBlack = 0x000000;

// The two helpers call FillTable before they read a cell. That way each colour check sees cells
// built from the document as it is at that moment, not as it was at an earlier fill.
struct SourceRig : RecordTableRig<CSourceTable> {
    using RecordTableRig::RecordTableRig;
    // GetCell's result is used without a null check, so row and col must name a cell that exists
    // once the table is filled.
    COLORREF Fg(int row, int col) {
        table.FillTable();
        return table.GetCell(row, col)->fgColor;
    }
    COLORREF Bk(int row, int col) {
        table.FillTable();
        return table.GetCell(row, col)->bkColor;
    }
};

// With one channel the table has eight columns: five leading columns, one column per channel, the
// average and the remark. Each width is a character count times 6 plus 5; for example, column 0
// holds seven characters, so 7*6+5 = 47.
TEST(SourceTableFillTest, ColumnsHeadersAndARecordsRow) {
    SourceRig rig;
    rig.doc.GetProjectInfo().testDirection = 2;
    RAW_RECORD& r = rig.AddRecord(1, 0);
    r.displacement[0] = 1.234;
    EXPECT_EQ(rig.table.GetColumnCount(), 8);
    EXPECT_EQ(rig.table.GetFixedRowCount(), 1);
    EXPECT_EQ(rig.table.GetFixedColumnCount(), 0);
    // The header row is three text lines of 17 less 2, which is 49. Later tests build their
    // rectangles on this header height.
    EXPECT_EQ(rig.table.GetRowHeight(0), 3 * 17 - 2);
    EXPECT_EQ(rig.table.GetColumnWidth(0), 7 * 6 + 5);
    EXPECT_EQ(rig.table.GetColumnWidth(1), 8 * 6 + 5);
    EXPECT_EQ(rig.table.GetColumnWidth(6), 8 * 6 + 5);
    EXPECT_EQ(rig.table.GetColumnWidth(7), 10 * 6 + 5);
    EXPECT_EQ(rig.Row(0), (Texts{"本级\n荷载\n(kN)", "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                                 "记录\n时间\n时:分", "实际\n间隔\n(分)", "位移\n通道\n1(mm)",
                                 "平均\n上拔\n(mm)", "\n备注\n"}));
    // The displacement 1.234 prints to two decimals in a six-wide field as "  1.23". With only one
    // channel, the average equals that channel's value.
    EXPECT_EQ(rig.Row(1), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.23", "  1.23", ""}));
    // Header cells have no DT_SINGLELINE, so their '\n' breaks give three lines. Data cells are
    // single lines, centred vertically.
    EXPECT_EQ(rig.table.GetItemFormat(0, 3), unsigned(DT_CENTER | DT_END_ELLIPSIS));
    EXPECT_EQ(rig.table.GetItemFormat(1, 3),
              unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS));

    // The other measuring pair, and a kPa test.
    rig.doc.GetInstrumentInfo().pressurePair = 0;
    rig.doc.GetProjectInfo().loadUnit = 1;
    rig.doc.GetProjectInfo().testDirection = 1;
    // All three document changes show up in one read. The pressure pair swaps the measured load
    // and pressure to 102 and 2.50, loadUnit 1 gives kPa, and direction 1 renames the average
    // column.
    const Texts row = rig.Row(1);
    EXPECT_EQ(row[1], "102");
    EXPECT_EQ(row[2], " 2.50");
    EXPECT_EQ(rig.table.GetItemText(0, 0), "本级\n荷载\n(kPa)");
    EXPECT_EQ(rig.table.GetItemText(0, 1), "实测\n荷载\n(kPa)");
    EXPECT_EQ(rig.table.GetItemText(0, 6), "平均\n沉降\n(mm)");
}

// A fresh rig is made for each display mode while the ExtendedDisplay object is alive. An early
// record is red in both modes; only the remark depends on the mode.
TEST(SourceTableFillTest, AnEarlyRecordIsRedAndRemarkedByTheExtendedDisplay) {
    // 3 minutes at reading index 2 of a loading grade scheduled every 10 minutes.
    for (const bool extended : {true, false}) {
        ExtendedDisplay display(extended);
        SourceRig rig;
        rig.AddRecord(1, 0, 1);
        rig.AddRecord(1, 3, 2);
        EXPECT_EQ(rig.Row(2)[4], "3");
        EXPECT_EQ(rig.Fg(2, 4), kRed);
        // Without the extended display, an early record's remark is a single space, not an empty
        // string.
        EXPECT_EQ(rig.table.GetItemText(2, 7), extended ? "提前记录" : " ");
        // The first row is never early.
        EXPECT_EQ(rig.table.GetItemText(1, 4), "0");
        // Row 1 has no earlier record to measure from, so its interval is 0 and keeps the normal
        // blue.
        EXPECT_EQ(rig.Fg(1, 4), kBlue);
    }
}

TEST(SourceTableFillTest, TheScheduleAtTheReadingIndexDecidesWhatIsEarly) {
    ExtendedDisplay display(true);
    struct Case {
        int index, loading, minutes;
        bool early;
    };
    // Loading intervals 0 5 10 15 15 15 30 ..., unloading 0 15 15 30 ...
    const Case cases[] = {
        {2, 1, 3, true},   {2, 1, 10, false}, {12, 1, 29, true}, {12, 1, 30, false},
        {40, 1, 29, true}, {-4, 1, 0, false}, {3, 0, 29, true},  {3, 0, 30, false},
        {1, 0, 14, true},  {3, 2, 0, false},  {3, -1, 0, false},
    };
    // Each case adds a base record at minute 0 and then a record at c.minutes with the given
    // reading index and loading flag. By these cases, indexes past the schedule use its last
    // interval (index 12 and 40 need 30 minutes). A negative index, a loading value of 2 or of -1,
    // and a zero interval are never early.
    for (const Case& c : cases) {
        SourceRig rig;
        rig.AddRecord(1, 0);
        rig.AddRecord(1, c.minutes, c.index, c.loading);
        EXPECT_EQ(rig.Row(2)[4], std::to_string(c.minutes)) << c.index;
        // Row 2's interval is measured from row 1, which is at minute 0, so it equals c.minutes.
        // For example, 3 minutes against the 10 due at loading index 2 is early.
        EXPECT_EQ(rig.Fg(2, 4) == kRed, c.early) << c.index << " " << c.loading << " " << c.minutes;
        EXPECT_EQ(rig.table.GetItemText(2, 7), c.early ? "提前记录" : "") << c.index;
    }
}

// Record times are in seconds: the third case puts the second record 600 s before the first and
// gets -10 minutes. At the int64 extremes, the difference saturates instead of wrapping: LLONG_MAX
// / 60 is 153722867280912930, with its sign taken from the order.
TEST(SourceTableFillTest, GarbageTimesGiveSaturatedIntervals) {
    struct Case {
        std::int64_t first, second;
        const char* minutes;
    };
    const Case cases[] = {
        {LLONG_MAX, LLONG_MIN, "-153722867280912930"},
        {LLONG_MIN, LLONG_MAX, "153722867280912930"},
        {kRecordStart + 600, kRecordStart, "-10"},
    };
    for (const Case& c : cases) {
        SourceRig rig;
        rig.AddRecord(1, 0).time = c.first;
        rig.AddRecord(1, 0).time = c.second;
        EXPECT_EQ(rig.Row(2)[4], c.minutes);
    }
}

// By these cases, only kind 1 with the extended display turns the data columns and the channel
// column black. Kinds 2 to 4 give their remark only in extended mode and a single space otherwise.
// Kinds 0 and 7 give no remark.
TEST(SourceTableFillTest, KindsGiveRemarksAndColoursByTheExtendedDisplay) {
    struct Case {
        int kind;
        bool extended;
        const char* remark;
        COLORREF text, channel;
    };
    const Case cases[] = {
        {1, true, "修改过", kBlack, kBlack},   {1, false, "", kBlue, kOrange},
        {2, true, "恢复试验", kBlue, kOrange}, {2, false, " ", kBlue, kOrange},
        {3, true, "调表", kBlue, kOrange},     {3, false, " ", kBlue, kOrange},
        {4, true, "通讯错误", kBlue, kOrange}, {4, false, " ", kBlue, kOrange},
        {0, true, "", kBlue, kOrange},         {7, true, "", kBlue, kOrange},
    };
    for (const Case& c : cases) {
        ExtendedDisplay display(c.extended);
        SourceRig rig;
        rig.AddRecord(1, 0).kind = c.kind;
        const Texts row = rig.Row(1);
        EXPECT_EQ(row[7], c.remark) << c.kind << " " << c.extended;
        // Column 0 stays blue for every kind and in both display modes.
        EXPECT_EQ(rig.Fg(1, 0), kBlue) << c.kind;
        for (int col : {1, 2, 3, 4, 6, 7}) {
            EXPECT_EQ(rig.Fg(1, col), c.text) << c.kind << " " << c.extended << " col " << col;
        }
        // Column 5 is the only channel column with one channel, and it is orange except in the
        // kind 1 extended case.
        EXPECT_EQ(rig.Fg(1, 5), c.channel) << c.kind << " " << c.extended;
    }
}

// The background follows the parity of the grade id over the whole row. The ids 4 and 0 are even
// and white; 5 and -3 are odd and grey. So a negative odd id, whose remainder in C++ is -1, still
// counts as odd.
TEST(SourceTableFillTest, EvenGradeIdsAreWhiteAndOddOnesGrey) {
    SourceRig rig;
    for (int id : {4, 5, -3, 0}) {
        rig.AddRecord(id, 5);
    }
    const COLORREF expected[] = {0xFFFFFF, 0xEFEFEF, 0xEFEFEF, 0xFFFFFF};
    for (int row = 1; row <= 4; ++row) {
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(rig.Bk(row, col), expected[row - 1]) << row << " " << col;
        }
    }
}

// The rig's argument sets the channel column count; here it is 3, so there are 5 + 3 + 2 = 10
// columns. UseChannels takes 0-based channel indexes, but the headers number them from 1. Index 4
// is headed "5", and index 2, which is not in use, gets no column.
TEST(SourceTableFillTest, HeadersAndCellsFollowOneChannelList) {
    // Channels 1, 2 and 5 in use: 1 and 5 on the test pile, 2 on an anchor pile.
    SourceRig rig(3);
    rig.UseChannels({{0, kChannelTestPile}, {1, kChannelAnchorPile}, {4, kChannelTestPile}});
    RAW_RECORD& r = rig.AddRecord(1, 0);
    r.displacement[0] = 1.0;
    r.displacement[1] = 9.0;
    r.displacement[4] = 2.0;
    r.displacement[2] = 7.0; // not in use
    EXPECT_EQ(rig.Row(0)[5], "位移\n通道\n1(mm)");
    EXPECT_EQ(rig.table.GetItemText(0, 6), "位移\n通道\n2(mm)");
    EXPECT_EQ(rig.table.GetItemText(0, 7), "位移\n通道\n5(mm)");
    // The average takes the test-pile channels only.
    EXPECT_EQ(rig.Row(1), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.00", "  9.00", "  2.00",
                                 "  1.50", ""}));

    // No channel on the test pile: the average is 0.
    rig.UseChannels({{0, kChannelAnchorPile}});
    // The column layout still comes from the count of 3, so the average stays at index 8. With no
    // test-pile channel left, it shows 0.00.
    EXPECT_EQ(rig.Row(1)[8], "  0.00");
}

// Channel columns are filled in channel order up to the count from the rig. The average still
// takes every test-pile channel in use: (1+2+3)/3 = 2.00, even though only channel 1 is shown.
TEST(SourceTableFillTest, AChannelCountThatDisagreesWithTheInstrumentMisplacesNothing) {
    {
        // The message names one channel; three are in use. The one column shows the first.
        SourceRig rig(1);
        rig.UseChannels({{0, kChannelTestPile}, {2, kChannelTestPile}, {5, kChannelTestPile}});
        RAW_RECORD& r = rig.AddRecord(1, 0);
        r.displacement[0] = 1.0;
        r.displacement[2] = 2.0;
        r.displacement[5] = 3.0;
        EXPECT_EQ(rig.Row(0), (Texts{"本级\n荷载\n(kN)", "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                                     "记录\n时间\n时:分", "实际\n间隔\n(分)", "位移\n通道\n1(mm)",
                                     "平均\n沉降\n(mm)", "\n备注\n"}));
        EXPECT_EQ(rig.Row(1), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.00", "  2.00", ""}));
    }
    {
        // Four columns, two channels: the spare columns stay empty.
        SourceRig rig(4);
        // Channels 4 and 8 take the first two of four columns. The two spare columns have empty
        // headers and cells, and the average is (1+2)/2 = 1.50.
        rig.UseChannels({{3, kChannelTestPile}, {7, kChannelTestPile}});
        RAW_RECORD& r = rig.AddRecord(1, 0);
        r.displacement[3] = 1.0;
        r.displacement[7] = 2.0;
        const Texts head = rig.Row(0);
        EXPECT_EQ(head[5], "位移\n通道\n4(mm)");
        EXPECT_EQ(head[6], "位移\n通道\n8(mm)");
        EXPECT_EQ(head[7], "");
        EXPECT_EQ(head[8], "");
        EXPECT_EQ(head[9], "平均\n沉降\n(mm)");
        EXPECT_EQ(rig.Row(1), (Texts{"100", "101", " 1.50", "08:00", "0", "  1.00", "  2.00", "",
                                     "", "  1.50", ""}));
    }
    {
        // More than sixteen asked for.
        SourceRig rig(40);
        // The channel columns are capped at 16, and the other seven columns are added to that.
        EXPECT_EQ(rig.table.GetColumnCount(), 16 + 7);
    }
}

// By these counts, the data rows are rawCount clamped to between 0 and the number of records held.
// A rawCount of 10 over 3 records gives 3 data rows, 2 gives 2, and -5 gives none. The header row
// is added to each.
TEST(SourceTableFillTest, RowsAreTheRecordsHeldWhateverTheCountSays) {
    SourceRig rig;
    for (int i = 0; i < 3; ++i) {
        rig.AddRecord(1, 5);
    }
    rig.doc.GetInstrumentInfo().rawCount = 10; // a file that ended early
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 4);
    rig.doc.GetInstrumentInfo().rawCount = 2;
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 3);
    rig.doc.GetInstrumentInfo().rawCount = -5;
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 1);
    // With no data rows, the page count is 0.
    EXPECT_EQ(rig.table.GetPageCount(), 0);
}

// --- merged grade cells ---

TEST(SourceTableMergeTest, EachRunOfOneGradeIdIsOneCellOncePerPaint) {
    // Ids 4,4,4,5,5 form two runs: rows 1–3 and rows 4–5. Row 1's cell covers y 49 to 49+3*17-1 =
    // 99, and row 4's covers y 100 to 100+2*17-1 = 133. Rows 2, 3 and 5 return true but an empty
    // Rect, because their run was already handed out in this paint.
    SourceRig rig;
    for (int id : {4, 4, 4, 5, 5}) {
        rig.AddRecord(id, 5);
    }
    rig.table.FillTable();
    struct Case {
        int row;
        Rect rect;
    };
    // Header 49 high, rows 17, column 0 47 wide; rectangles include their last pixel.
    const Case cases[] = {{1, {0, 49, 46, 99}}, {2, {}}, {3, {}}, {4, {0, 100, 46, 133}}, {5, {}}};
    for (const Case& c : cases) {
        // Starting from {1,1,1,1} shows that the call overwrites the rectangle even when it comes
        // back empty.
        Rect rect{1, 1, 1, 1};
        EXPECT_TRUE(rig.table.GetMergedGradeRect(&rect, c.row, 0));
        EXPECT_EQ(rect, c.rect) << c.row;
    }
    // Other columns give their cell.
    Rect plain;
    EXPECT_TRUE(rig.table.GetMergedGradeRect(&plain, 2, 1));
    // Column 1 is 8*6+5 = 53 wide, so it spans x 47 to 99. Row 2 spans y 49+17 = 66 to 82.
    EXPECT_EQ(plain, (Rect{47, 66, 99, 82}));
    // A new paint draws the runs again.
    rig.table.FillTable();
    Rect again;
    rig.table.GetMergedGradeRect(&again, 2, 0);
    EXPECT_EQ(again, (Rect{0, 49, 46, 99}));

    // Lines under rows 3 and 5 only cross column 0.
    const int starts[] = {47, 47, 0, 47, 0};
    // Rows inside a run draw their bottom line from x 47, past the merged column 0. Rows 3 and 5
    // end a run, so their line starts at 0.
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(rig.table.GetRowLineStartX(row), starts[row - 1]) << row;
    }
}

TEST(SourceTableMergeTest, AnyGradeIdAndAGradeIdThatComesBackGetTheirCells) {
    SourceRig rig;
    // A run is a sequence of consecutive equal ids. The id 150 coming back at row 4 gets a cell of
    // its own (100–116), apart from rows 1–2 (49–82). The ids -2 over rows 5–6 give 117 to
    // 117+34-1 = 150.
    for (int id : {150, 150, 7, 150, -2, -2}) {
        rig.AddRecord(id, 5);
    }
    rig.table.FillTable();
    const Rect expected[] = {{0, 49, 46, 82},   {}, {0, 83, 46, 99}, {0, 100, 46, 116},
                             {0, 117, 46, 150}, {}};
    for (int row = 1; row <= 6; ++row) {
        Rect rect;
        rig.table.GetMergedGradeRect(&rect, row, 0);
        EXPECT_EQ(rect, expected[row - 1]) << row;
    }
}

TEST(SourceTableMergeTest, ACellStartsAtTheFirstRowOnScreen) {
    SourceRig rig;
    for (int i = 0; i < 40; ++i) {
        rig.AddRecord(i < 30 ? 2 : 3, 5);
    }
    rig.table.FillTable();
    rig.table.ResetScrollBars();
    // Scrolling by five rows of 17 pixels makes row 6 the first row in view.
    rig.table.SetScrollPos32(SB_VERT, 5 * 17);
    ASSERT_EQ(rig.table.GetTopleftNonFixedCell().row, 6);
    Rect rect;
    // Asking for row 8 gives a cell that starts at row 6, the first row of the run on screen. It
    // keeps going through row 30 even past the window: 25 rows, so y 49 to 49+425-1.
    rig.table.GetMergedGradeRect(&rect, 8, 0);
    // From row 6 at the header's foot to row 30, below the window's foot.
    EXPECT_EQ(rect, (Rect{0, 49, 46, 49 + 25 * 17 - 1}));
    // The next run starts where it starts.
    rig.table.GetMergedGradeRect(&rect, 33, 0);
    // The run of id 3 covers rows 31–40, ten rows directly below, so its cell spans y 49+425 to
    // 49+35*17-1.
    EXPECT_EQ(rect, (Rect{0, 49 + 25 * 17, 46, 49 + 35 * 17 - 1}));
}

TEST(SourceTableDrawTest, ThePaintDrawsEachGradeCellOnceAndLinesOnlyUnderItsLastRow) {
    SourceRig rig;
    for (int id : {4, 4, 4, 5, 5}) {
        // The fifth argument is the grade load, id*100, so the merged cells should show 400 and
        // 500.
        rig.AddRecord(id, 5, 0, 1, id * 100);
    }
    RecordingDc dc(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(dc);
    const std::vector<test::TextRun> runs = dc.TextRuns();
    EXPECT_EQ(test::Count(runs, "400"), 1);
    EXPECT_EQ(test::Count(runs, "500"), 1);
    // The grade loads stand in the middle of their cells: rows 1-3 and 4-5.
    const test::TextRun* first = test::Find(runs, "400");
    ASSERT_NE(first, nullptr);
    // Run 1 covers y 49 to 99, so centring its load puts it between the bottom of row 1 and the
    // top of row 3.
    EXPECT_GT(first->y, 49 + 17);
    EXPECT_LT(first->y, 49 + 2 * 17);
    const std::vector<std::string>& log = dc.Log();
    // The recording DC logs lines as "Line (x,y)...". The prefix check therefore matches a line
    // that starts at (x,y).
    auto hasLine = [&](int x, int y) {
        const std::string prefix = "Line (" + std::to_string(x) + "," + std::to_string(y) + ")";
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Under row 1 (y 65) from x 47; under row 3 (y 99) from x 0.
    EXPECT_TRUE(hasLine(47, 65));
    EXPECT_FALSE(hasLine(0, 65));
    EXPECT_TRUE(hasLine(0, 99));
    EXPECT_TRUE(hasLine(0, 133));
}

// --- a long table ---

TEST(SourceTablePaintTest, APaintBuildsTheRowsInViewAndScrollingGivesBackTheOthers) {
    SourceRig rig;
    for (int i = 0; i < 2000; ++i) {
        // There are 20 grades of 100 records each. Record i has grade id i/100, grade load
        // 100*(i/100) and displacement 0.01*i. Row r shows record r-1.
        RAW_RECORD& r = rig.AddRecord(i / 100, 1, i % 12, 1, 100 * (i / 100));
        r.displacement[0] = 0.01 * i;
    }
    RecordingDc top(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(top);
    EXPECT_EQ(rig.table.GetRowCount(), 2001);
    EXPECT_TRUE(rig.table.RowCellsMade(1));
    EXPECT_EQ(rig.table.GetItemText(3, 5), "  0.02");
    // After a paint, only the rows that were drawn have cell objects.
    EXPECT_FALSE(rig.table.RowCellsMade(1500));
    // A reader of a row out of view gets its texts all the same.
    EXPECT_EQ(rig.table.GetItemText(1500, 5), " 14.99");
    EXPECT_EQ(rig.table.GetItemText(1500, 0), "1400");

    // Scrolling to row 1980 makes the next paint drop cells for rows out of view, including row
    // 1500, whose cells were made by a reader.
    rig.table.SetScrollPos32(SB_VERT, 1980 * 17);
    RecordingDc bottom(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(bottom);
    const CCellID topLeft = rig.table.GetTopleftNonFixedCell();
    EXPECT_GT(topLeft.row, 1900);
    EXPECT_FALSE(rig.table.RowCellsMade(1)) << "rows out of view keep no cells";
    EXPECT_FALSE(rig.table.RowCellsMade(1500)) << "nor rows a reader made";
    EXPECT_TRUE(rig.table.RowCellsMade(topLeft.row));
    // With one channel, record 1999's value of 19.99 prints both in its channel column and as the
    // average.
    EXPECT_EQ(test::Count(bottom.TextRuns(), " 19.99"), 2) << "the last reading and its mean";
    EXPECT_EQ(test::Count(bottom.TextRuns(), "1900"), 1) << "the last grade's merged cell";

    // Readers of the whole table still get every row.
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetItemText(1, 5), "  0.00");
    EXPECT_EQ(rig.table.GetItemText(1000, 5), "  9.99");
}

TEST(SourceTablePaintTest, CellTextsAreThePrintfTextsAndTheFillsOwn) {
    SourceRig rig(2);
    rig.UseChannels({{0, kChannelTestPile}, {3, kChannelTestPile}});
    rig.table.SetupColumns(2);
    // These values include halfway and large cases. Each expected text is produced with the same
    // snprintf format, so the table's text must match printf's rounding of the binary double
    // exactly, not a decimal rounding.
    const double values[] = {1.234, -0.004, 0.005,     2.675,         -1234.567, 1e9,
                             -0.0,  0.125,  99999.995, 123456789.125, -0.5,      7.0};
    for (const double v : values) {
        RAW_RECORD& r = rig.AddRecord(1, 3, 0, 1, -250);
        r.displacement[0] = v;
        r.displacement[3] = -v / 3;
        r.pressure1 = v / 7;
    }
    rig.table.FillTable();
    for (int row = 1; row <= static_cast<int>(std::size(values)); ++row) {
        const RAW_RECORD& r = rig.doc.GetRawRecords()[static_cast<std::size_t>(row - 1)];
        char buf[400];
        std::snprintf(buf, sizeof buf, "%6.2f", r.displacement[0]);
        EXPECT_EQ(rig.table.GetItemText(row, 5), buf) << r.displacement[0];
        std::snprintf(buf, sizeof buf, "%6.2f", r.displacement[3]);
        EXPECT_EQ(rig.table.GetItemText(row, 6), buf) << r.displacement[3];
        std::snprintf(buf, sizeof buf, "%5.2f", r.pressure1);
        EXPECT_EQ(rig.table.GetItemText(row, 2), buf) << r.pressure1;
        EXPECT_EQ(rig.table.GetItemText(row, 0), "-250");
        // CellText and GetItemText must agree in every column, so what the fill builds and what
        // the grid reports are the same text.
        for (int col = 0; col < rig.table.GetColumnCount(); ++col) {
            EXPECT_EQ(rig.table.CellText(row, col), rig.table.GetItemText(row, col))
                << row << "," << col;
        }
    }
}

// --- the pick ---

TEST(SourceTablePickTest, AClickPutsTheRecordsSnapshotIntoTheHeaderAndReloadsTheForms) {
    // Picking works the same for a test file and for analysis raw data.
    for (const int origin : {kOriginTestFile, kOriginAnalysisRaw}) {
        SourceRig rig;
        rig.doc.SetOrigin(origin);
        for (int i = 0; i < 3; ++i) {
            rig.AddRecord(1, 5);
        }
        rig.table.FillTable();
        // At gives a point inside cell (2,3). The click sets the picked cell, copies that record's
        // snapshot value into the header, and sends one kHintReloadForms update with a null
        // object.
        rig.table.OnLButtonDown(0, rig.At(2, 3));
        EXPECT_EQ(rig.table.GetPickedCell(), CCellID(2, 3));
        EXPECT_EQ(rig.doc.m_TestHeader.stabilityChecks, 2) << origin;
        ASSERT_EQ(rig.view.updates.size(), 1u);
        EXPECT_EQ(rig.view.updates[0].hint, kHintReloadForms);
        EXPECT_EQ(rig.view.updates[0].object, nullptr);
        // The base click does not run: no focus, no selection.
        EXPECT_FALSE(rig.table.IsValid(rig.table.GetFocusCell()));
    }
}

TEST(SourceTablePickTest, ClicksThatHaveNoSnapshotToPickChangeNothing) {
    struct Case {
        const char* what;
        int origin, row, snapshots;
    };
    const Case cases[] = {
        {"an analysis file without records", kOriginAnalysis, 2, 3},
        {"an old instrument file", kOriginOldTestFile, 2, 3},
        {"the header row", kOriginTestFile, 0, 3},
        {"a record without its snapshot", kOriginTestFile, 3, 2},
    };
    for (const Case& c : cases) {
        SourceRig rig;
        rig.doc.SetOrigin(c.origin);
        for (int i = 0; i < 3; ++i) {
            rig.AddRecord(1, 5);
        }
        // Resizing the record settings to two leaves no snapshot for row 3. Together with the
        // origin cases and the header row, this shows that a click without a snapshot leaves the
        // header unchanged and sends no update.
        rig.doc.GetRecordSettings().resize(static_cast<std::size_t>(c.snapshots));
        rig.table.FillTable();
        const std::uint8_t before = rig.doc.m_TestHeader.stabilityChecks;
        rig.table.OnLButtonDown(0, rig.At(c.row, 1));
        EXPECT_EQ(rig.doc.m_TestHeader.stabilityChecks, before) << c.what;
        EXPECT_TRUE(rig.view.updates.empty()) << c.what;
    }
}

TEST(SourceTablePickTest, ThePickedRowIsDrawnRaised) {
    SourceRig rig;
    for (int i = 0; i < 3; ++i) {
        // The grade loads are 100, 101 and 102. The measured load is one more than the grade load,
        // so row 2 shows 102 in column 1. The merged column 0 shows 100 for all three rows.
        rig.AddRecord(1, 5, 0, 1, 100 + i);
    }
    RecordingDc before(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(before);
    EXPECT_EQ(test::Count(before.TextRuns(), "102"), 1);
    rig.table.OnLButtonDown(0, rig.At(2, 2));
    RecordingDc after(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(after);
    // Its cells but column 0 once more, as raised cells.
    EXPECT_EQ(test::Count(after.TextRuns(), "102"), 2);
    EXPECT_EQ(test::Count(after.TextRuns(), "101"), 1);
    // A picked row the next test does not have is not drawn.
    rig.doc.GetRawRecords().resize(1);
    rig.doc.GetInstrumentInfo().rawCount = 1;
    RecordingDc fewer(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(fewer);
    EXPECT_EQ(test::Count(fewer.TextRuns(), "100"), 1);
}

} // namespace
} // namespace kpx
