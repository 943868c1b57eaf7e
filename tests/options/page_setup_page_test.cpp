// The page setup pages' handlers on a stand-in dialog: paper, margins, page numbers, header
// and footer.
#include <gtest/gtest.h>

#include "options/page_setup_header_footer.h"
#include "options/page_setup_margin.h"
#include "options/page_setup_page_no.h"
#include "options/page_setup_paper.h"
#include "options/paper_table.h"
#include "page_host_rig.h"

namespace kpx {
namespace {

using test::PageRig;

// Stored sizes are tenths of a millimetre; opening cuts them to whole millimetres before the
// lookup, so 2105 x 2979 becomes 2100 x 2970, that is 210 x 297 mm, and finds entry 1.
TEST(PaperPage, OpeningFindsTheListedPaper) {
    struct Case {
        int width, height, orientation, entry;
    };
    for (const Case c : {Case{2100, 2970, 0, 1}, Case{2970, 2100, 1, 1},
                         Case{2000, 2000, 0, kCustomPaperEntry}, Case{2105, 2979, 0, 1}}) {
        PageRig<CPaperPage> rig;
        rig.host.page.paperWidth = c.width;
        rig.host.page.paperHeight = c.height;
        rig.host.page.orientation = c.orientation;
        rig.Open();
        EXPECT_EQ(rig.page.SizeEntry(), c.entry) << c.width << "x" << c.height;
        // Cut down to whole millimetres by the opening's Apply.
        EXPECT_EQ(rig.host.page.paperWidth, c.width / 10 * 10);
        // Opening redraws the preview exactly once.
        EXPECT_EQ(rig.window.redraws, 1);
    }
}

TEST(PaperPage, ListedPaperTakesTheOrientation) {
    PageRig<CPaperPage> rig;
    rig.host.page.orientation = 1;
    rig.Open();
    // With orientation 1 already stored, entry 3's size is stored exchanged as 2570 x 1820, and
    // the boxes show whole millimetres.
    rig.page.OnSizeChosen(3); // B5
    EXPECT_EQ(rig.host.page.paperWidth, 2570);
    EXPECT_EQ(rig.host.page.paperHeight, 1820);
    EXPECT_EQ(rig.window.texts[1134], "257");
    EXPECT_EQ(rig.window.texts[1135], "182");
    // Choosing the custom entry keeps the size last stored.
    rig.page.OnSizeChosen(kCustomPaperEntry);
    EXPECT_EQ(rig.host.page.paperWidth, 2570);
    EXPECT_EQ(rig.page.SizeEntry(), kCustomPaperEntry);
}

TEST(PaperPage, OrientationExchangesTheSizeOnceAndOnlyOnAChange) {
    PageRig<CPaperPage> rig;
    rig.Open();
    const int redraws = rig.window.redraws;
    // Orientation 0 is already stored, so nothing changes and no redraw follows.
    rig.page.OnOrientation(0);
    EXPECT_EQ(rig.window.redraws, redraws);
    rig.page.OnOrientation(1);
    EXPECT_EQ(rig.host.page.paperWidth, 2970);
    EXPECT_EQ(rig.host.page.paperHeight, 2100);
    EXPECT_EQ(rig.host.page.orientation, 1);
    EXPECT_FALSE(rig.page.ShowsPortraitPicture());
    // Choosing 1 again must not exchange the size back to 2100 x 2970.
    rig.page.OnOrientation(1);
    EXPECT_EQ(rig.host.page.paperWidth, 2970);
}

TEST(PaperPage, TypedSizesAreCheckedAndARefusalKeepsTheRecord) {
    PageRig<CPaperPage> rig;
    rig.Open();
    // 600 mm is above the limit of 500, so the leave is refused, the focus returns to box 1134,
    // one message is shown and the record keeps 2100.
    const BoxLeave refused = rig.TypeAndLeave(1134, "600");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.FocusBox(), 1134); // back into the box left
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{"请输入一个 50 至 500 之间的整数。"});
    EXPECT_EQ(rig.host.page.paperWidth, 2100);
    // An accepted typed width moves the list to the custom entry, even though 210 x 297 is entry
    // 1's size.
    EXPECT_TRUE(rig.TypeAndLeave(1134, "210"));
    EXPECT_EQ(rig.page.SizeEntry(), kCustomPaperEntry); // even at a listed size
    // Spaces around the number are accepted, and 300 mm is stored as 3000.
    EXPECT_TRUE(rig.TypeAndLeave(1135, " 300 "));
    EXPECT_EQ(rig.host.page.paperHeight, 3000);
}

TEST(PaperPage, AZeroStoredHeightIsRefusedWhenTheWidthIsLeft) {
    PageRig<CPaperPage> rig;
    rig.host.page.paperHeight = 0;
    rig.Open();
    EXPECT_EQ(rig.page.SizeEntry(), kCustomPaperEntry);
    // The width is valid but the stored height of 0 is not, so the leave is refused, the focus
    // goes to the height box 1135, and neither size is stored.
    const BoxLeave refused = rig.TypeAndLeave(1134, "200");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.FocusBox(), 1135);
    EXPECT_EQ(rig.host.page.paperWidth, 2100);
    EXPECT_EQ(rig.host.page.paperHeight, 0);
}

TEST(MarginPage, ASpinChangesOnlyItsOwnFieldAndStopsAtTheEnds) {
    PageRig<CMarginPage> rig;
    rig.host.page.marginBottom = 80;
    rig.host.page.rowHeight = 200;
    rig.Open();
    rig.page.OnBoxTyped(1142, "30"); // left margin typed, not yet left
    rig.window.texts.clear();
    // Stepping down from 8 mm keeps 80, so 8 mm is the floor. The left margin was typed but not
    // left, so the record keeps 250 and the spin does not rewrite its box.
    rig.page.OnSpin(1092, -1);
    EXPECT_EQ(rig.host.page.marginBottom, 80);
    EXPECT_EQ(rig.host.page.marginLeft, 250);
    rig.page.OnSpin(1092, +1);
    EXPECT_EQ(rig.host.page.marginBottom, 90);
    EXPECT_EQ(rig.host.page.marginLeft, 250);
    EXPECT_EQ(rig.window.texts.count(1142), 0u);
    // rowHeight 200 is 20 mm, the top of its 4 to 20 range, so the step up keeps it.
    rig.page.OnSpin(1095, +1);
    EXPECT_EQ(rig.host.page.rowHeight, 200);
    // The spin counts from the value in its box.
    rig.page.OnBoxTyped(1140, "40");
    // The step starts from the 40 typed in the top box, not from the stored 250: it gives 41 mm,
    // stored as 410.
    rig.page.OnSpin(1091, +1);
    EXPECT_EQ(rig.host.page.marginTop, 410);
    EXPECT_EQ(rig.window.texts[1140], "41");
}

TEST(MarginPage, LeavingChecksTheMarginsInOrder) {
    PageRig<CMarginPage> rig;
    rig.Open();
    // Each refusal below adds one message and stores nothing: 7 is under the right margin's floor
    // of 8, 21 is over the row height's ceiling of 20, and x is not an integer.
    EXPECT_FALSE(rig.TypeAndLeave(1143, "7"));
    EXPECT_EQ(rig.Messages().back(), "请输入一个 8 至 50 之间的整数。");
    EXPECT_EQ(rig.host.page.marginRight, 250);
    EXPECT_FALSE(rig.TypeAndLeave(1144, "21"));
    EXPECT_EQ(rig.Messages().back(), "请输入一个 4 至 20 之间的整数。");
    EXPECT_FALSE(rig.TypeAndLeave(1144, "x"));
    EXPECT_EQ(rig.Messages().back(), "请输入一个整数。");
    EXPECT_EQ(rig.host.page.rowHeight, 60);
    // The right box still holds 7: leaving the top box sends the focus there.
    const BoxLeave refused = rig.TypeAndLeave(1140, "30");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.FocusBox(), 1143);
    EXPECT_EQ(rig.host.page.marginTop, 250);
    // Once the right box is valid, one accepted leave stores both the top and the right margins
    // and moves the top spin to 30.
    EXPECT_TRUE(rig.TypeAndLeave(1143, "12"));
    EXPECT_EQ(rig.host.page.marginTop, 300);
    EXPECT_EQ(rig.host.page.marginRight, 120);
    EXPECT_EQ(rig.page.SpinPosition(CMarginPage::kTop), 30);
    EXPECT_TRUE(rig.TypeAndLeave(1144, "20"));
    EXPECT_EQ(rig.host.page.rowHeight, 200);
    EXPECT_EQ(rig.Messages().size(), 4u);
}

TEST(MarginPage, MarginsThatReachThePaperAreRefused) {
    struct Case {
        int paper;   // mm, square
        int margins; // mm, all four
        int box;     // left with this text
        const char* text;
        int focus; // 0: accepted
        const char* message;
    };
    // A margin may reach at most the paper less the opposite margin less 1 mm: 50 - 25 - 1 = 24,
    // and 100 - 50 - 1 = 49.
    const Case cases[] = {
        // 25 + 25 is the width of a 50 mm paper.
        {50, 25, 1142, "25", 1142, "请输入一个 8 至 24 之间的整数。"},
        {50, 25, 1143, "25", 1143, "请输入一个 8 至 24 之间的整数。"},
        {50, 25, 1140, "25", 1140, "请输入一个 8 至 24 之间的整数。"},
        {50, 25, 1142, "24", 1141, "请输入一个 8 至 24 之间的整数。"}, // then top and bottom
        {100, 50, 1141, "50", 1141, "请输入一个 8 至 49 之间的整数。"},
        // No left margin would do beside a right one of 45: the right one is to mend.
        {50, 45, 1142, "8", 1143, "请输入一个 8 至 41 之间的整数。"},
        {100, 25, 1142, "49", 0, ""},
    };
    // With a right margin of 45 on 50 mm paper, a left margin could reach only 4, under the floor
    // of 8, so the right box takes the focus with 50 - 8 - 1 = 41. A left of 24 fits beside a
    // right of 25, but the vertical pair still sums to 50, so box 1141 is refused instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.box));
        PageRig<CMarginPage> rig;
        rig.host.page.paperWidth = rig.host.page.paperHeight = c.paper * 10;
        rig.host.page.marginLeft = rig.host.page.marginRight = c.margins * 10;
        rig.host.page.marginTop = rig.host.page.marginBottom = c.margins * 10;
        rig.Open();
        // Copied before the leave so that a refusal can be shown to leave the stored margins as
        // they were.
        const PAGE_SETUP before = rig.host.page;
        const BoxLeave leave = rig.TypeAndLeave(c.box, c.text);
        if (c.focus == 0) {
            EXPECT_TRUE(leave);
            EXPECT_TRUE(rig.Messages().empty());
            continue;
        }
        EXPECT_FALSE(leave);
        EXPECT_EQ(leave.FocusBox(), c.focus);
        EXPECT_EQ(rig.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(rig.host.page.marginLeft, before.marginLeft);
        EXPECT_EQ(rig.host.page.marginTop, before.marginTop);
    }
}

// The margins are 25 mm left and right, 30 at the top and 25 at the bottom, so the narrowest paper
// accepted is 25 + 25 + 1 = 51 mm and the shortest 30 + 25 + 1 = 56 mm; the messages show these
// raised lower bounds.
TEST(PaperPage, APaperNoLargerThanItsMarginsIsRefused) {
    PageRig<CPaperPage> rig; // margins 25 left and right
    rig.host.page.marginTop = 300;
    rig.host.page.marginBottom = 250;
    rig.Open();
    BoxLeave leave = rig.TypeAndLeave(1134, "50");
    EXPECT_FALSE(leave);
    EXPECT_EQ(leave.FocusBox(), 1134);
    EXPECT_EQ(rig.Messages().back(), "请输入一个 51 至 500 之间的整数。");
    EXPECT_EQ(rig.host.page.paperWidth, 2100);
    EXPECT_TRUE(rig.TypeAndLeave(1134, "51"));
    leave = rig.TypeAndLeave(1135, "55");
    EXPECT_FALSE(leave);
    EXPECT_EQ(leave.FocusBox(), 1135);
    EXPECT_EQ(rig.Messages().back(), "请输入一个 56 至 500 之间的整数。");
    EXPECT_EQ(rig.host.page.paperHeight, 2970);
    EXPECT_TRUE(rig.TypeAndLeave(1135, "56"));
    EXPECT_EQ(rig.host.page.paperHeight, 560);
}

TEST(PageNoPage, TotalIsEnabledOnlyForFormatFourAndTypingMovesTheSpin) {
    PageRig<CPageNoPage> rig;
    rig.Open();
    // The total box is enabled only for format 4, and choosing a format does not redraw.
    EXPECT_FALSE(rig.page.TotalEnabled());
    const int redraws = rig.window.redraws;
    rig.page.OnFormatChosen(4);
    EXPECT_TRUE(rig.page.TotalEnabled());
    EXPECT_EQ(rig.host.page.pageNumberFormat, 4);
    EXPECT_EQ(rig.window.redraws, redraws);
    // Typing moves spin 1092 at once but stores nothing until the box is left; 2000 is out of the
    // spin's range, so the spin stays at 200.
    rig.page.OnBoxTyped(1149, "200");
    EXPECT_EQ(rig.page.SpinPosition(1092), 200);
    EXPECT_EQ(rig.host.page.totalPages, 1); // not while typing
    rig.page.OnBoxTyped(1149, "2000");
    EXPECT_EQ(rig.page.SpinPosition(1092), 200);
    EXPECT_TRUE(rig.page.OnLeaveBox(1149, "200"));
    EXPECT_EQ(rig.host.page.totalPages, 200);
    // The spin is at the top of its range, so stepping up keeps 200.
    rig.page.OnSpin(1092, +1);
    EXPECT_EQ(rig.host.page.totalPages, 200);
    rig.page.OnFormatChosen(3);
    EXPECT_FALSE(rig.page.TotalEnabled());
}

TEST(PageNoPage, RefusedPageNumbersKeepTheRecord) {
    PageRig<CPageNoPage> rig;
    rig.host.page.firstPage = 5;
    rig.Open();
    // 0 and 201 lie outside 1 to 200 and get the range message; abc and the empty text are not
    // integers and get the plain one.
    for (const char* text : {"0", "201", "abc", ""})
        EXPECT_FALSE(rig.TypeAndLeave(1147, text)) << text;
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"请输入一个 1 至 200 之间的整数。",
                                                        "请输入一个 1 至 200 之间的整数。",
                                                        "请输入一个整数。", "请输入一个整数。"}));
    EXPECT_EQ(rig.host.page.firstPage, 5);
    // The refused texts did not move the spin from 5, so stepping down stores 4 and writes it into
    // box 1147.
    rig.page.OnSpin(1091, -1);
    EXPECT_EQ(rig.host.page.firstPage, 4);
    EXPECT_EQ(rig.window.texts[1147], "4");
}

TEST(PageNoPage, StoredValuesNoControlShowsStayUntilPicked) {
    PageRig<CPageNoPage> rig;
    rig.host.page.pageNumberFormat = 7;
    rig.host.page.pageNumberPosition = 9;
    rig.host.page.pageNumberMode = 6;
    rig.Open();
    // Format 7, position 9 and mode 6 are stored as they are; choosing the mode stores only the
    // mode, and each other value stays until its own control is picked.
    rig.page.OnModeChosen(1);
    EXPECT_EQ(rig.host.page.pageNumberFormat, 7);
    EXPECT_EQ(rig.host.page.pageNumberPosition, 9);
    EXPECT_EQ(rig.host.page.pageNumberMode, 1);
    rig.page.OnPositionChosen(5);
    EXPECT_EQ(rig.host.page.pageNumberPosition, 5);
    EXPECT_EQ(rig.host.page.pageNumberFormat, 7);
}

TEST(HeaderFooterPage, ChecksStoreFlagsAndLeavingStoresBothTexts) {
    PageRig<CHeaderFooterPage> rig;
    rig.host.page.printHeader = 1;
    rig.host.page.headerText = "页眉文字";
    rig.Open();
    EXPECT_EQ(rig.window.texts[1171], "页眉文字");
    rig.page.OnBoxTyped(1172, "页脚文字");
    EXPECT_TRUE(rig.page.OnLeaveBox(1172, "页脚文字"));
    EXPECT_EQ(rig.host.page.footerText, "页脚文字");
    // Unticking the header check clears only the flag, and the header text is kept.
    rig.page.OnCheck(1173, false);
    EXPECT_FALSE(rig.page.PrintsHeader());
    EXPECT_EQ(rig.host.page.printHeader, 0);
    EXPECT_EQ(rig.host.page.headerText, "页眉文字");
    rig.page.OnCheck(1174, true);
    EXPECT_EQ(rig.host.page.printFooter, 1);
    EXPECT_EQ(rig.window.redraws, 2);
}

} // namespace
} // namespace kpx
