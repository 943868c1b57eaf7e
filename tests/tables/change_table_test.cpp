// The modification-record table: groups of three with separators and row labels, colours,
// the average of the test-pile channels, the row lines, rows per page in fours and the
// printed label and grade cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct ChangeRig : RecordTableRig<CChangeTable> {
    using RecordTableRig::RecordTableRig;
    std::vector<TextRun> Print(int page) {
        PaperDc paper;
        CPrintInfo info;
        info.m_nCurPage = page;
        table.PrintPage(&paper.dc, &info);
        return paper.dc.TextRuns();
    }
};

TEST(ChangeTableFillTest, OneGroupShowsItsGradeLoadOnceInTheRowAtTheChange) {
    ChangeRig rig;
    rig.AddModifications(3);
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 4);
    EXPECT_EQ(rig.table.GetColumnCount(), 7);
    EXPECT_EQ(rig.table.GetFixedColumnCount(), 1);
    EXPECT_EQ(rig.table.GetColumnWidth(0), 15 * 6 + 5);
    EXPECT_EQ(rig.table.GetColumnWidth(5), 8 * 6 + 5);
    EXPECT_EQ(rig.table.GetColumnWidth(6), rig.table.GetDefaultColumnWidth());
    EXPECT_EQ(rig.Row(0), (Texts{"", "本级\n荷载\n(kN)", "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                                 "记录\n时间\n时:分", "位移\n通道\n1(mm)", "平均\n沉降\n(mm)"}));
    EXPECT_EQ(rig.Row(1), (Texts{"修改前的记录", "", "0", " 0.00", "08:00", "  0.01", "  0.01"}));
    EXPECT_EQ(rig.Row(2),
              (Texts{"修改时的记录", "200", "10", " 0.25", "08:10", "  1.01", "  1.01"}));
    EXPECT_EQ(rig.Row(3), (Texts{"修改后的记录", "", "20", " 0.50", "08:20", "  2.01", "  2.01"}));
}

TEST(ChangeTableFillTest, GroupsArePartedByAGreySeparatorAndOnlyWholeTriplesShow) {
    struct Case {
        int records, rows;
    };
    // Fewer than three records keep the header row.
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{6, 8}, Case{7, 8}, Case{9, 12}}) {
        ChangeRig rig;
        rig.AddModifications(c.records);
        rig.table.FillTable();
        EXPECT_EQ(rig.table.GetRowCount(), c.rows) << c.records;
    }
    ChangeRig rig;
    rig.AddModifications(6);
    rig.doc.GetInstrumentInfo().pressurePair = 0;
    EXPECT_EQ(rig.Row(4), (Texts{"", "", "", "", "", "", ""}));
    EXPECT_EQ(rig.Row(5), (Texts{"修改前的记录", "", "35", " 1.50", "08:30", "  3.01", "  3.01"}));
    for (int col = 1; col < 7; ++col) {
        EXPECT_EQ(rig.table.GetCell(4, col)->bkColor, 0xDFDFDFu) << col;
        EXPECT_EQ(rig.table.GetCell(3, col)->bkColor, 0xFFFFFFu) << col;
        // Blue up to the time, red for the readings.
        EXPECT_EQ(rig.table.GetCell(3, col)->fgColor, col <= 4 ? 0xFF0000u : 0x0000FFu) << col;
    }
    // The count the instrument names, never past the records held.
    rig.doc.GetInstrumentInfo().modCount = 30;
    rig.table.FillTable();
    EXPECT_EQ(rig.table.GetRowCount(), 8);
}

TEST(ChangeTableFillTest, TheAverageTakesTheInstrumentsTestPileChannels) {
    // Channels 1 and 3 on the test pile, channel 2 unused; the header's use byte of channel 2
    // still says test pile, as a switched-off channel keeps it.
    ChangeRig rig(2);
    rig.UseChannels({{0, kChannelTestPile}, {2, kChannelTestPile}, {5, kChannelAnchorPile}});
    std::fill(std::begin(rig.doc.m_TestHeader.channelUse),
              std::end(rig.doc.m_TestHeader.channelUse), 0);
    for (int c : {0, 1, 2}) {
        rig.doc.m_TestHeader.channelUse[c] = 1;
    }
    rig.doc.GetProjectInfo().loadUnit = 1;
    rig.doc.GetProjectInfo().testDirection = 2;
    rig.AddModifications(3);
    rig.doc.GetModificationRecords()[0].displacement[1] = 5.0;
    const Texts head = rig.Row(0);
    EXPECT_EQ(head[1], "本级\n荷载\n(kN)");
    EXPECT_EQ(head[5], "位移\n通道\n1(mm)");
    EXPECT_EQ(head[6], "位移\n通道\n3(mm)");
    EXPECT_EQ(head[7], "平均\n上拔\n(mm)");
    // Record 0: channel 1 reads 0.01, channel 3 0.03; the mean is 0.02.
    EXPECT_EQ(rig.Row(1),
              (Texts{"修改前的记录", "", "0", " 0.00", "08:00", "  0.01", "  0.03", "  0.02"}));
}

TEST(ChangeTableFillTest, RowLinesLeaveTheGradeLoadOneTallCell) {
    ChangeRig rig;
    rig.AddModifications(6);
    rig.table.FillTable();
    const int starts[] = {95 + 53, 95 + 53, 95, 95, 95 + 53, 95 + 53, 95};
    for (int row = 1; row <= 7; ++row) {
        EXPECT_EQ(rig.table.GetRowLineStartX(row), starts[row - 1]) << row;
    }
    RecordingDc dc(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(dc);
    const std::vector<std::string>& log = dc.Log();
    auto hasLine = [&](int x, int y) {
        const std::string prefix = "Line (" + std::to_string(x) + "," + std::to_string(y) + ")";
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Under row 1 (y 65) past column 1; under row 3 (y 99) from column 1.
    EXPECT_TRUE(hasLine(148, 65));
    EXPECT_FALSE(hasLine(95, 65));
    EXPECT_TRUE(hasLine(95, 99));
    // Labels and headers are raised cells.
    EXPECT_EQ(Count(dc.TextRuns(), "修改时的记录"), 2);
}

TEST(ChangeTablePageCountTest, RowsPerPageComeInFours) {
    struct Case {
        int base, rows;
    };
    for (const Case c : {Case{23, 24}, Case{22, 20}, Case{21, 20}, Case{24, 24}, Case{1, 0},
                         Case{2, 0}, Case{3, 4}, Case{0, 0}}) {
        EXPECT_EQ(ChangeRowsPerPage(c.base), c.rows) << c.base;
    }
}

// Paper 1392 high: 1392 - 3 x 60 - 172 - 80 - 80 - 150 - 250 = 480, 8 rows a page.
constexpr int kPaper8 = 1392;

TEST(ChangeTablePageCountTest, PagesStartAtAGroupAndASeparatorEndingAPageIsNotPrinted) {
    ChangeRig rig;
    rig.doc.GetPageSetup().paperHeight = kPaper8;
    rig.AddModifications(9); // 11 data rows
    ASSERT_EQ(rig.table.GetPageCount(), 2);
    EXPECT_EQ(rig.table.GetRowsPerPage(), 8);
    const std::vector<TextRun> one = rig.Print(1);
    EXPECT_EQ(Count(one, "修改时的记录"), 2);
    EXPECT_EQ(Count(one, "200"), 1);
    EXPECT_EQ(Count(one, "400"), 1);
    const std::vector<TextRun> two = rig.Print(2);
    EXPECT_EQ(Count(two, "修改前的记录"), 1);
    EXPECT_EQ(Count(two, "600"), 1);
    EXPECT_TRUE(rig.Print(3).empty());

    // The separator that ends page 1 (row 8 of the grid) draws no frame: nothing is drawn
    // below the seventh row but the footer.
    PaperDc paper;
    CPrintInfo info;
    rig.table.PrintPage(&paper.dc, &info);
    // Rows start at 250 + 80 + 80 + 120 + 172; the eighth row's foot is 8 x 60 lower.
    const int firstRow = 702;
    for (const std::string& line : paper.dc.Log()) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(line.c_str(), "Line (%d,%d)-(%d,%d)", &x0, &y0, &x1, &y1) == 4) {
            EXPECT_LE(std::max(y0, y1), firstRow + 7 * 60) << line;
        }
    }

    ChangeRig small;
    small.doc.GetPageSetup().paperHeight = kPaper8 - 6 * 60; // two base rows
    small.AddModifications(3);
    EXPECT_EQ(small.table.GetPageCount(), 0);
    EXPECT_TRUE(small.Print(1).empty());

    // No row height on paper, or a first row of no height on screen: no page.
    ChangeRig flat;
    flat.AddModifications(3);
    flat.doc.GetPageSetup().rowHeight = 0;
    EXPECT_EQ(flat.table.GetPageCount(), 0);
    flat.doc.GetPageSetup().rowHeight = 60;
    flat.table.FillTable();
    flat.table.SetRowHeight(1, 0);
    EXPECT_EQ(flat.table.GetPageCount(), 0);
    EXPECT_TRUE(flat.Print(1).empty());
}

TEST(ChangeTablePrintTest, LabelsGradeCellsAndChannelsOnPaper) {
    // Channels 1 and 3 on the test pile; channel 2 unused: paper order 1, 2, 3, 4.
    ChangeRig rig(2);
    rig.UseChannels({{0, kChannelTestPile}, {2, kChannelTestPile}});
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    p.averaged[0] = 1;
    p.averaged[2] = 1;
    rig.AddModifications(3);
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    rig.doc.GetPrintOptions().annotation = 1;
    const std::vector<TextRun> runs = rig.Print(1);
    for (const char* text : {"单桩竖向抗压静载试验修改记录表", "实  测  读  数 (mm)", "表 1",
                             "表 2", "表 3", "表 4", "试验：", "校核："}) {
        EXPECT_EQ(Count(runs, text), 1) << text;
    }
    const int top = 702;
    // C = 11 columns of 1600 / 11: the grade cell over three rows, the label over two columns.
    EXPECT_EQ(TextsIn(runs, top, top + 60), (Texts{"修改前的记录", "0", " 0.00", "08:00", "  0.01",
                                                   "--", "  0.03", "--", "  0.02"}));
    const TextRun* grade = Find(runs, "200");
    ASSERT_NE(grade, nullptr);
    EXPECT_GE(grade->y, top + 60);
    EXPECT_LT(grade->y, top + 120);
    EXPECT_LT(grade->x - 250, 1600 / 11);
    const TextRun* label = Find(runs, "修改时的记录");
    ASSERT_NE(label, nullptr);
    // Centred over columns 1 and 2 (145 to 436); six characters of 42.
    EXPECT_NEAR(label->x - 250 + 3 * 42, (145 + 436) / 2, 2);
}

} // namespace
} // namespace kpx
