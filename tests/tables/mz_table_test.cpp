// The anchor-pile table: anchor channels and their numbers, cells, heading, input and paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "platform/gbk_text.h"
#include "platform/print_info.h"
#include "platform/recording_dc.h"
#include "tables/mz_table.h"
#include "tests/tables/table_rig.h"

namespace kpx::test {
namespace {

// Only a whole printed string counts as a match, so a text that merely contains the wanted one
// does not.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Writes raw bytes into a channel's 16-byte number field, without a NUL when they fill it.
void SetNumberBytes(PROJECT_INFO& p, int channel, const std::string& bytes) {
    // The field is cleared first so that no bytes of an earlier, longer number stay behind the new
    // one. The copy stops at the field's size, so a longer string silently loses its tail.
    std::memset(p.anchorPileNo[channel], 0, sizeof p.anchorPileNo[channel]);
    std::memcpy(p.anchorPileNo[channel], bytes.data(),
                std::min(bytes.size(), sizeof p.anchorPileNo[channel]));
}

// A 600 x 400 anchor table on the new test of sixteen grades.
struct AnchorRig : DocRig {
    // Create adds the window to the parent's list, so the window is the list's last entry. The
    // constructor fills once with no anchors, so a test that changes channel uses must fill again.
    AnchorRig() : table(Context()) {
        EXPECT_TRUE(table.Create(Rect{0, 0, 600, 400}, "锚桩汇总表", &parent));
        window = parent.windows.back().get();
        window->focus = FakeGridWindow::Focus::Grid;
        table.FillTable();
    }
    // Channels 3 and 7 as anchors, with numbers in GBK.
    void TwoAnchors() {
        // The table reads channel uses only when it fills, so the refill at the end is what brings
        // the two anchor column pairs in. Channel 7's number is stored as GBK bytes, and the
        // heading tests expect it shown as the same characters.
        PROJECT_INFO& p = doc.GetProjectInfo();
        p.channelUse[3] = kChannelAnchorPile;
        p.channelUse[7] = kChannelAnchorPile;
        SetNumberBytes(p, 3, "M-1");
        SetNumberBytes(p, 7, Utf8ToGbk("锚桩二"));
        table.FillTable();
    }
    // If keep is given, the drawing goes to the caller's context so its log can be inspected
    // afterwards. Otherwise a local context is used and only its texts come back. The mapping mode
    // is set on either context, so callers need not set it.
    std::vector<std::string> PrintedTexts(int page, RecordingDc* keep = nullptr) {
        RecordingDc local(RecordingDc::Printer(254, 2100, 2970));
        RecordingDc& dc = keep != nullptr ? *keep : local;
        dc.SetMapMode(MM_LOMETRIC);
        CPrintInfo info;
        info.m_nCurPage = page;
        table.PrintPage(&dc, &info);
        return dc.Texts();
    }
    // The text comes back exactly as the grid holds it, padding blanks included.
    std::string Cell(int row, int col) const { return table.GetItemText(row, col); }

    FakeGridParent parent;
    CMZTable table;
    FakeGridWindow* window = nullptr;
};

// The number is read up to the first NUL or the 16th byte, whichever comes first. A GBK lead byte
// left without its trail byte at the cut is dropped. For example, "A" plus seven two-byte
// characters is 15 bytes; the 16th is half a character, so only the first 15 bytes show.
TEST(MZTableNumbers, SixteenBytesWithoutNulAndCutOnACharacter) {
    const std::string two = Utf8ToGbk("锚"); // two bytes in GBK
    ASSERT_EQ(two.size(), 2u);
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"MZ-07", "MZ-07"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},       // all 16 bytes, no NUL
        {two + two + two + two + two + two + two + two, // eight characters fill the field
         "锚锚锚锚锚锚锚锚"},
        {"A" + two + two + two + two + two + two + two + two.substr(0, 1), // a cut character
         "A锚锚锚锚锚锚锚"},
        {"B1" + std::string(1, '\0') + "hidden", "B1"},
    };
    // SetNumberBytes clears the whole field, so each case starts from an empty number on channel
    // 5.
    for (const Case& c : cases) {
        PROJECT_INFO p;
        SetNumberBytes(p, 5, c.bytes);
        EXPECT_EQ(AnchorPileNumber(p, 5), c.shown) << c.shown;
    }
    PROJECT_INFO p;
    // Channels just outside the 0 to 15 range, at both ends, give an empty number.
    EXPECT_EQ(AnchorPileNumber(p, -1), "");
    EXPECT_EQ(AnchorPileNumber(p, 16), "");
}

// One load column and 17 rows: the heading row plus one row per grade. Row 11 holds the top load
// of 1000 and row 12 the first unloading grade. With no anchors, no row is printed, the page count
// is zero and printing draws no text at all.
TEST(MZTableCells, WithoutAnchorsOnlyTheLoadsAndNoPages) {
    AnchorRig rig;
    CMZTable& t = rig.table;
    EXPECT_TRUE(t.GetAnchorChannels().empty());
    EXPECT_EQ(t.GetColumnCount(), 1);
    ASSERT_EQ(t.GetRowCount(), 17);
    EXPECT_EQ(t.GetFixedRowCount(), 1);
    EXPECT_EQ(t.GetFixedColumnCount(), 1);
    EXPECT_EQ(rig.Cell(1, 0), "0");
    EXPECT_EQ(rig.Cell(11, 0), "1000");
    EXPECT_EQ(rig.Cell(12, 0), "800");
    EXPECT_EQ(t.GetPrintRowCount(), 0);
    EXPECT_EQ(t.GetPageCount(), 0);
    EXPECT_TRUE(rig.PrintedTexts(1).empty());
}

// Each anchor adds a pair of columns after the load column, so two anchors give five columns.
TEST(MZTableCells, TwoAnchorsGiveTwoColumnPairsInChannelOrder) {
    AnchorRig rig;
    // Grade 0 has a single reading; grade 1 rises on channel 3, grade 12 falls on channel 7.
    rig.SetChannel(0, 0, 3, 0.5);
    rig.SetChannel(1, 0, 3, 0.10);
    rig.SetChannel(1, 1, 3, 0.35);
    rig.SetChannel(12, 0, 7, 2.0);
    rig.SetChannel(12, 1, 7, 1.2);
    rig.TwoAnchors();
    CMZTable& t = rig.table;
    EXPECT_EQ(t.GetAnchorChannels(), (std::vector<int>{3, 7}));
    ASSERT_EQ(t.GetColumnCount(), 5);

    struct Row {
        int row;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {1, {"0", "   0.00", "  0.50", "   0.00", "  0.00"}},
        {2, {"100", "   0.25", "  0.35", "   0.00", "  0.00"}},
        {13, {"600", "   0.00", "  0.00", "  -0.80", "  1.20"}},
    };
    // Row r holds grade r-1. The pair's first column is the last reading less the first, and its
    // second column is the last reading. For grade 1 on channel 3 this gives 0.35 - 0.10 = 0.25
    // and 0.35. For grade 12 on channel 7 it gives 1.2 - 2.0 = -0.80 and 1.20. A grade with a
    // single reading, such as grade 0, shows 0.00 for the grade.
    for (const Row& r : rows) {
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(rig.Cell(r.row, col), r.texts[static_cast<std::size_t>(col)])
                << "row " << r.row << " col " << col;
        }
    }
    // Rows 1 to 11 are the loading grades and 12 to 16 the unloading ones. The colours follow that
    // split, while the format is the same in every column, the load column included.
    for (int row = 1; row <= 16; ++row) {
        const bool loading = row <= 11;
        for (int col = 1; col < 5; ++col) {
            const CGridCell* cell = t.GetCell(row, col);
            EXPECT_EQ(cell->format, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            EXPECT_EQ(cell->fgColor, loading ? kLoadingTextColour : kUnloadingTextColour) << row;
            EXPECT_EQ(cell->bkColor, loading ? kLoadingBkColour : kUnloadingBkColour) << row;
        }
        EXPECT_EQ(t.GetCell(row, 0)->format,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // The load column is 7 average characters wide and each data column 8, each plus a margin on
    // both sides and one pixel. The heading row is three default rows less 2.
    const int extra = 2 * t.GetMargin() + 1;
    EXPECT_EQ(t.GetColumnWidth(0), 7 * t.GetAverageCharWidth() + extra);
    for (int col = 1; col < 5; ++col) {
        EXPECT_EQ(t.GetColumnWidth(col), 8 * t.GetAverageCharWidth() + extra);
    }
    EXPECT_EQ(t.GetRowHeight(0), 3 * t.GetDefaultRowHeight() - 2);

    // An anchor switched back to the test pile leaves with its columns at the next fill.
    rig.doc.GetProjectInfo().channelUse[3] = kChannelTestPile;
    // After the refill only channel 7 is left, and its values move to the first pair, columns 1
    // and 2.
    t.FillTable();
    EXPECT_EQ(t.GetAnchorChannels(), (std::vector<int>{7}));
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(rig.Cell(13, 1), "  -0.80");
}

TEST(MZTableHeading, ScreenShowsEachPairsNumberOverItsTwoColumns) {
    AnchorRig rig;
    rig.TwoAnchors();
    RecordingDc dc(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(dc);
    const std::vector<std::string> texts = dc.Texts();
    // Both cells of a pair draw the number across the pair.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "M-1"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "锚桩二"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "本级"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "累计"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "(mm)"), 4);
}

TEST(MZTableHeading, ANumberScrolledUnderTheLoadsIsClippedAtThem) {
    AnchorRig rig;
    rig.TwoAnchors();
    // The second column of the first pair, as if the first had scrolled under the loads.
    Rect cell;
    ASSERT_TRUE(rig.table.GetCellRect(0, 2, &cell));
    const int fixed = rig.table.GetFixedColumnWidth();
    // The cell is shifted so that its left edge sits on the fixed column's right edge.
    cell.OffsetRect(fixed - cell.left, 0);
    RecordingDc dc(RecordingDc::Screen(600, 400));
    dc.LogStateCalls(true);
    rig.table.DrawFixedCell(dc, 0, 2, cell, true);
    const auto& log = dc.Log();
    // rfind with position 0 is a starts-with test on a log entry.
    const auto clip = std::find_if(log.begin(), log.end(),
                                   [](const std::string& l) { return l.rfind("Clip ", 0) == 0; });
    const auto number = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("\"M-1\"") != std::string::npos;
    });
    ASSERT_NE(clip, log.end());
    ASSERT_NE(number, log.end());
    // Comparing log iterators checks the order: the clip must come before the number is drawn. The
    // clip must also start at the fixed width, so the number cannot draw over the load column.
    EXPECT_LT(clip, number);
    EXPECT_EQ(clip->rfind("Clip [" + std::to_string(fixed) + ",", 0), 0u) << *clip;
}

TEST(MZTableInput, ClicksKeysAndTableCommandsChangeNothing) {
    AnchorRig rig;
    rig.TwoAnchors();
    Rect cell;
    ASSERT_TRUE(rig.table.GetCellRect(2, 1, &cell));
    // A click on a data cell sets no focus cell, and typing into a cell is refused without any
    // request to the window.
    rig.table.OnLButtonDown(0, Point{cell.left + 2, cell.top + 2});
    EXPECT_FALSE(rig.table.IsValid(rig.table.GetFocusCell()));
    EXPECT_FALSE(rig.table.OnEditCell(2, 1, '3'));
    EXPECT_TRUE(rig.window->requests.empty());
    // The focus is forced here so that the delete key has a cell to act on; all 16 grades must
    // still remain.
    rig.table.SetFocusCell(2, 1);
    rig.table.OnDeleteKey();
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 16);
    CommandState state;
    for (const int id : {ID_INSERT_GRADE, ID_DELETE_GRADE, ID_DELETE_READING, ID_ADD_FROM}) {
        // The state is set to enabled before each command, so a false result can only come from
        // the table.
        state.enabled = true;
        StateCmdUI ui(id, state);
        rig.table.OnUpdateCommand(ui);
        EXPECT_FALSE(state.enabled) << id;
    }
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST(MZTableItems, FromTheGradesRowToTheNextGradesLastCell) {
    AnchorRig rig;
    rig.TwoAnchors();
    Rect item;
    // Grade 1's item runs from column 1 of its own row, row 2, to the last cell of row 3.
    rig.table.GetItemRect(&item, 1, 0xFFFF);
    Rect first;
    Rect last;
    ASSERT_TRUE(rig.table.GetCellRect(2, 1, &first));
    ASSERT_TRUE(rig.table.GetCellRect(3, 4, &last));
    EXPECT_EQ(item, (Rect{first.left, first.top, last.right, last.bottom}));
    // The last grade has no next row: the client area closes the rectangle.
    rig.table.GetItemRect(&item, 15, 0);
    ASSERT_TRUE(rig.table.GetCellRect(16, 1, &first));
    EXPECT_EQ(item, (Rect{first.left, first.top, 600, 400}));
}

TEST(MZTablePaper, HeadingWithNumbersAndRowsForEveryGrade) {
    AnchorRig rig;
    rig.TwoAnchors();
    // All 16 grades fit on one printed page.
    ASSERT_EQ(rig.table.GetPrintRowCount(), 16);
    ASSERT_EQ(rig.table.GetPageCount(), 1);
    RecordingDc dc(RecordingDc::Printer(254, 2100, 2970));
    const std::vector<std::string> texts = rig.PrintedTexts(1, &dc);
    for (const char* text : {"单桩竖向抗压静载试验锚桩上拔量汇总表", "锚桩编号", "试桩荷载", "(kN)",
                             "M-1", "锚桩二", "本 级", "累 计", "(mm)", "1000", "   0.00"}) {
        EXPECT_TRUE(Has(texts, text)) << text;
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "本 级"), 2);

    // The one-third line runs across the whole width; between the columns of a pair only
    // below it, between pairs over the full height.
    const PAGE_SETUP& ps = rig.doc.GetPageSetup();
    // The heading starts below the title, the spacing and two rows of page setup, and its
    // one-third line lies a third of the heading's height lower.
    const int top = ps.marginTop + ps.titleHeight + ps.titleSpacing + 2 * ps.rowHeight;
    const int third = top + ps.headingHeight / 3;
    const int bottom = top + ps.headingHeight;
    const int left = ps.marginLeft;
    const int right = ps.paperWidth - ps.marginRight;
    auto point = [](int x, int y) {
        return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    };
    auto has = [&](const std::string& prefix) {
        return std::any_of(dc.Log().begin(), dc.Log().end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("Line " + point(left, third) + "-" + point(right, third)));
    const int width = right - left;
    const int total = rig.table.GetVirtualWidth();
    // Column edges on paper are the screen widths scaled by the printable width over the total
    // width, using integer division. x1 is the edge between the loads and the first pair and runs
    // the full heading height. x2 lies inside the first pair and starts only at the one-third
    // line.
    const int x1 = left + rig.table.GetColumnWidth(0) * width / total;
    const int x2 =
        left + (rig.table.GetColumnWidth(0) + rig.table.GetColumnWidth(1)) * width / total;
    EXPECT_TRUE(has("Line " + point(x1, top) + "-" + point(x1, bottom)));
    EXPECT_TRUE(has("Line " + point(x2, third) + "-" + point(x2, bottom)));
    EXPECT_FALSE(has("Line " + point(x2, top) + "-"));

    // A load unit of 1 switches the load heading's unit to kPa. PrintedTexts here draws on a new
    // context, so the earlier log is not mixed in.
    rig.doc.GetProjectInfo().loadUnit = 1;
    EXPECT_TRUE(Has(rig.PrintedTexts(1), "(kPa)"));
}

TEST(MZTablePaper, ZeroGridWidthScalesNothingByZero) {
    AnchorRig rig;
    rig.TwoAnchors();
    // This fill runs first, so the zero widths set below are not overwritten before the headers
    // print.
    rig.table.GetPageCount();
    // Every fill sets the widths again, so they are spoilt after it.
    for (int col = 0; col < rig.table.GetColumnCount(); ++col) {
        rig.table.SetColumnWidth(col, 0);
    }
    RecordingDc dc(RecordingDc::Printer(254, 2100, 2970));
    dc.SetMapMode(MM_LOMETRIC);
    CPrintInfo info;
    // Every column width is zero, so the total width is zero, and the heading must still be
    // printed.
    rig.table.PrintColumnHeaders(&dc, &info);
    EXPECT_TRUE(Has(dc.Texts(), "锚桩编号"));
}

} // namespace
} // namespace kpx::test
