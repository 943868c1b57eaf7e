// The paper table, the print pages' rules and the values of "恢复默认值".
#include <gtest/gtest.h>

#include "options/paper_table.h"
#include "options/print_option_rules.h"
#include "options/restore_defaults.h"
#include "platform/profile.h"
#include "platform/sys_colors.h"

namespace kpx {
namespace {

TEST(PaperTable, FindsTheEntryOfASizeInEitherOrientation) {
    struct Case {
        int width, height, orientation, entry;
    };
    const Case cases[] = {
        {210, 297, 0, 1},
        {297, 210, 1, 1},
        {200, 200, 0, kCustomPaperEntry},
        {297, 210, 0, kCustomPaperEntry}, // a landscape size marked portrait is no A4
        {250, 354, 0, 0},
        {250, 353, 0, kCustomPaperEntry},
        {229, 162, 1, 5},
        {0, 0, 0, kCustomPaperEntry},
    };
    // Streaming the size and orientation names the failing case. Sizes are whole millimetres, and
    // orientation 1 compares them turned on their side, so 297 x 210 finds entry 1 only when
    // marked 1. Matching needs the exact millimetre: 250 x 354 finds entry 0 but 250 x 353 falls
    // to kCustomPaperEntry, as does 0 x 0.
    for (const Case& c : cases)
        EXPECT_EQ(FindPaperEntry(c.width, c.height, c.orientation), c.entry)
            << c.width << "x" << c.height << " " << c.orientation;
    // Seven list texts; entry 1 is the one the 210 x 297 cases found, and the custom entry's text
    // is kCustomPaperText.
    EXPECT_EQ(PaperListTexts().size(), 7u);
    EXPECT_EQ(PaperListTexts()[1], "A4 图纸");
    EXPECT_EQ(PaperListTexts()[kCustomPaperEntry], kCustomPaperText);
}

TEST(PaperTable, EntrySizesAreExchangedForLandscape) {
    // Starting at 1 x 1 shows that each call below really writes the size.
    PaperMm size{1, 1};
    ASSERT_TRUE(PaperEntrySize(3, 1, size));
    EXPECT_EQ(size.width, 257);
    EXPECT_EQ(size.height, 182);
    ASSERT_TRUE(PaperEntrySize(3, 0, size));
    EXPECT_EQ(size.width, 182);
    // Neither the custom entry nor a negative index has a size: both return false and leave size
    // as the previous call set it, 182 wide.
    EXPECT_FALSE(PaperEntrySize(kCustomPaperEntry, 0, size));
    EXPECT_FALSE(PaperEntrySize(-1, 0, size));
    EXPECT_EQ(size.width, 182); // untouched
}

TEST(PrintOptionRules, LayoutForcesItsCurveChecks) {
    using A = std::array<bool, kCurveCheckCount>;
    // Three flags per layout, one per curve check: layout 1 forces the first two, 2 the last two
    // and 3 all of them, while 0 or any index outside 0 to 3 forces none.
    EXPECT_EQ(ForcedCurveChecks(0), (A{false, false, false}));
    EXPECT_EQ(ForcedCurveChecks(1), (A{true, true, false}));
    EXPECT_EQ(ForcedCurveChecks(2), (A{false, true, true}));
    EXPECT_EQ(ForcedCurveChecks(3), (A{true, true, true}));
    EXPECT_EQ(ForcedCurveChecks(-1), (A{false, false, false}));
    EXPECT_EQ(ForcedCurveChecks(9), (A{false, false, false}));
}

TEST(PrintOptionRules, CompositeFoundationTitlesTakeTheZeroMinuteRows) {
    // Only titles 3 and 4 take one zero-minute row; every other index below kReportTitleCount
    // gives 0.
    for (int i = 0; i < kReportTitleCount; ++i)
        EXPECT_EQ(ZeroMinuteRowsForTitle(i), (i == 3 || i == 4) ? 1 : 0) << i;
    EXPECT_EQ(AnnotationGroupTitle(), "\"试验:       校核: \" 标注:");
}

TEST(RestoreDefaults, GraphTakesTheTableAndKeepsTheGeometry) {
    GRAPH_SETTINGS g;
    g.style.loadColor = 1;
    g.style.markSymbol = 5;
    g.style.pointDiameter = 40;
    g.layout.titleFace = "黑体";
    g.layout.majorTick = 99;
    g.layout.origin = {1, 2};
    g.displayScale = 2.5;
    g.layout.backColor = 7;
    // The fields set above fall in two groups: style and title font go back to the defaults, while
    // majorTick, origin and displayScale must keep 99, {1, 2} and 2.5.
    RestoreGraphDefaults(g);
    EXPECT_EQ(g.style.loadColor, RGB(255, 255, 0));
    EXPECT_EQ(g.style.unloadColor, RGB(255, 255, 0));
    EXPECT_EQ(g.style.markSymbol, 0);
    EXPECT_EQ(g.style.pointDiameter, 15);
    EXPECT_EQ(g.style.markLineStyle, 4);
    EXPECT_EQ(g.layout.titleFace, "Times New Roman");
    EXPECT_EQ(g.layout.titleFontHeight, 60);
    // The background takes the system button-face colour at the time of the call, not a fixed
    // value.
    EXPECT_EQ(g.layout.backColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(g.layout.majorTick, 99);
    EXPECT_EQ(g.layout.origin.x, 1);
    EXPECT_EQ(g.displayScale, 2.5);
}

TEST(RestoreDefaults, PageKeepsTitleFieldsAndPrintClearsZeroMinuteRows) {
    PAGE_SETUP p;
    p.paperWidth = 2570;
    p.orientation = 1;
    p.titleHeight = 111;
    p.titleSpacing = 222;
    p.headingHeight = 333;
    p.headerText = "页眉";
    p.pageNumberFormat = 4;
    // The paper returns to 2100 x 2970 tenths of a millimetre, entry 1's 210 x 297, in portrait;
    // the three title fields keep 111, 222 and 333.
    RestorePageDefaults(p);
    EXPECT_EQ(p.paperWidth, 2100);
    EXPECT_EQ(p.paperHeight, 2970);
    EXPECT_EQ(p.orientation, 0);
    EXPECT_EQ(p.marginBottom, 150);
    EXPECT_EQ(p.pageNumberFormat, 0);
    EXPECT_EQ(p.headerText, "");
    EXPECT_EQ(p.titleHeight, 111);
    EXPECT_EQ(p.titleSpacing, 222);
    EXPECT_EQ(p.headingHeight, 333);

    PRINT_OPTIONS o;
    // Every print flag starts at 0 so that the loop below proves each one is set back to 1.
    o.print.fill(0);
    o.spare = {4, 5, 6};
    o.zeroMinuteRows = 1;
    o.curveLayout = 0;
    o.curveAspect = 1;
    o.titleIndex = 6;
    o.annotation = 0;
    o.simpleSummary = 0;
    RestorePrintDefaults(o);
    for (int flag : o.print)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(o.spare, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(o.zeroMinuteRows, 0);
    EXPECT_EQ(o.curveAspect, 0);
    EXPECT_EQ(o.curveLayout, 3);
    EXPECT_EQ(o.simpleSummary, 1);
    EXPECT_EQ(o.titleIndex, 0);
    EXPECT_EQ(o.annotation, 2);
}

// With no install location stored, or with no profile at all, both folders are the program folder
// plus their own subfolder name.
TEST(RestoreDefaults, FoldersComeFromTheInstallFolderElseBesideTheProgram) {
    MemoryProfile profile;
    FOLDER_PATHS f = RestoredFolders(&profile, "/opt/kpx/");
    EXPECT_EQ(f.calibrationFolder, "/opt/kpx/率定表文件");
    EXPECT_EQ(f.testFileFolder, "/opt/kpx/测试文件");
    EXPECT_EQ(RestoredFolders(nullptr, "/p/").testFileFolder, "/p/测试文件");
    // An empty install location counts as none.
    profile.WriteString("常规", "安装位置", "");
    EXPECT_EQ(RestoredFolders(&profile, "/p/").calibrationFolder, "/p/率定表文件");
    // A non-empty install location is used as it is for both folders, with no subfolder name
    // added.
    profile.WriteString("常规", "安装位置", "/srv/kpx");
    f = RestoredFolders(&profile, "/p/");
    EXPECT_EQ(f.calibrationFolder, "/srv/kpx");
    EXPECT_EQ(f.testFileFolder, "/srv/kpx");
}

} // namespace
} // namespace kpx
