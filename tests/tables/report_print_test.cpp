// Report printing: the nine sections for every layout, the paper the printer is given, the
// page-number index and text, the bands of number, header and footer on the paper, the
// printable offset, and the curve pages through the curve views' interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/gather_table.h"
#include "tables/source_table.h"
#include "tests/tables/pane_rig.h"

namespace kpx {
namespace {

using test::Count;
using test::ExtendedDisplay;
using test::Find;
using test::PaneRig;
using test::TextRun;

// Nothing but the chosen items prints.
void Choose(PRINT_OPTIONS& o, std::initializer_list<int> items, int layout = 0) {
    // Clearing the whole array first turns off every item left out of the list, so the counts
    // below depend only on the items given.
    o.print.fill(0);
    for (int item : items) {
        o.print[static_cast<std::size_t>(item)] = 1;
    }
    o.curveLayout = layout;
}

TEST(ReportSectionsTest, CurvePagesByLayoutAndTheChosenCurves) {
    struct Case {
        int layout;
        bool qs, slgt, slgq;
        std::array<int, 3> pages;
    };
    // Read from the table: layout 0 gives one page for each chosen curve; layout 1 always keeps
    // section 6, never prints Slgt, and prints SlgQ only when chosen; layout 2 always keeps
    // section 7, adds Qs when chosen and ignores SlgQ; layout 3 is a single page in section 6
    // whatever is chosen; layouts 4 and -1 give no curve page at all.
    const Case cases[] = {
        {0, true, true, true, {1, 1, 1}},    {0, true, false, true, {1, 0, 1}},
        {0, false, false, false, {0, 0, 0}}, {1, false, false, false, {1, 0, 0}},
        {1, false, false, true, {1, 0, 1}},  {1, true, true, false, {1, 0, 0}},
        {2, false, false, false, {0, 1, 0}}, {2, true, false, false, {1, 1, 0}},
        {2, false, false, true, {0, 1, 0}},  {3, false, false, false, {1, 0, 0}},
        {3, true, true, true, {1, 0, 0}},    {4, true, true, true, {0, 0, 0}},
        {-1, true, true, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        PRINT_OPTIONS o;
        o.curveLayout = c.layout;
        o.print[kPrintQs] = c.qs;
        o.print[kPrintSlgt] = c.slgt;
        o.print[kPrintSlgQ] = c.slgq;
        // The streamed layout and flags name the failing row, because the array comparison prints
        // only the two page arrays.
        EXPECT_EQ(CurveSectionPages(o), c.pages) << c.layout << c.qs << c.slgt << c.slgq;
    }
    using Views = std::vector<ReportCurve>;
    // CurveViewsOfSection(section, layout) lists the views drawn on that section's page, for
    // example section 6 in layout 3 draws all three and section 7 in layout 2 draws Slgt and SlgQ.
    EXPECT_EQ(CurveViewsOfSection(6, 0), (Views{kCurveQs}));
    EXPECT_EQ(CurveViewsOfSection(6, 1), (Views{kCurveQs, kCurveSlgt}));
    EXPECT_EQ(CurveViewsOfSection(6, 2), (Views{kCurveQs}));
    EXPECT_EQ(CurveViewsOfSection(6, 3), (Views{kCurveQs, kCurveSlgt, kCurveSlgQ}));
    EXPECT_EQ(CurveViewsOfSection(7, 0), (Views{kCurveSlgt}));
    EXPECT_EQ(CurveViewsOfSection(7, 2), (Views{kCurveSlgt, kCurveSlgQ}));
    // A section whose views are folded into another page in this layout, or a section that is not
    // a curve section such as 2, returns an empty list.
    EXPECT_EQ(CurveViewsOfSection(7, 1), Views{});
    EXPECT_EQ(CurveViewsOfSection(8, 0), (Views{kCurveSlgQ}));
    EXPECT_EQ(CurveViewsOfSection(8, 1), (Views{kCurveSlgQ}));
    EXPECT_EQ(CurveViewsOfSection(8, 3), Views{});
    EXPECT_EQ(CurveViewsOfSection(2, 0), Views{});
}

TEST(ReportSectionsTest, TablesCountWhenChosenAndPresentAndTheModificationsWithTheSwitch) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    PRINT_OPTIONS& o = rig.doc.GetPrintOptions();
    // The new test's 16 grades: one summary page, one loading, one unloading page; no anchor
    // channel, no record tables yet.
    Choose(o, {kPrintSummary, kPrintLoading, kPrintUnloading, kPrintAnchor, kPrintRaw,
               kPrintModification});
    // Anchor counts 0 without an anchor channel, and raw and modification count 0 while there are
    // no records, so only sections 0 to 2 give pages.
    EXPECT_EQ(rig.pane->CountPrintPages(), 3);
    EXPECT_EQ(rig.pane->GetSectionCounts(), (SectionCounts{1, 1, 1, 0, 0, 0, 0, 0, 0}));

    rig.AddRecord(1, 0);
    rig.AddModifications(3);
    rig.pane->ShowTable(kShowRawTable, 1);
    rig.pane->ShowTable(kShowModificationTable, 1);
    // With a record and the raw table shown, raw adds a page; the modifications do not count yet,
    // giving 4.
    EXPECT_EQ(rig.pane->CountPrintPages(), 4);
    {
        // The modification section counts only while this scoped switch is on; it goes off at the
        // closing brace, so the later checks run without it.
        ExtendedDisplay on(true);
        EXPECT_EQ(rig.pane->CountPrintPages(), 5);
        EXPECT_EQ(rig.pane->GetSectionCounts(), (SectionCounts{1, 1, 1, 0, 1, 1, 0, 0, 0}));
        Choose(o, {kPrintRaw, kPrintQs, kPrintSlgQ}, 0);
        EXPECT_EQ(rig.pane->CountPrintPages(), 3);
        // The counts place raw at index 4, Qs at 6 and SlgQ at 8: the index is the section, not
        // the order of the chosen items.
        EXPECT_EQ(rig.pane->GetSectionCounts(), (SectionCounts{0, 0, 0, 0, 1, 0, 1, 0, 1}));
    }
    // The simple-summary switch changes nothing.
    o.simpleSummary = 1 - o.simpleSummary;
    EXPECT_EQ(rig.pane->CountPrintPages(), 3);
}

TEST(ReportSectionsTest, NothingToPrintBeepsAndSaysSoOtherwiseTheRangeIsTheReport) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    Choose(rig.doc.GetPrintOptions(), {kPrintRaw, kPrintModification}, 0);
    // The scripted answer closes the message box that OnPreparePrinting raises.
    rig.prompt.Answer(IDOK);
    CPrintInfo info;
    // Raw and modification are chosen but the rig has no records, so no page exists; the call
    // refuses, shows one stop box and beeps once with the value 0.
    EXPECT_FALSE(rig.pane->OnPreparePrinting(&info));
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "没有发现任何可打印内容! \n请检查打印选项中的设置。");
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(rig.prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(rig.prompt.Beeps(), (std::vector<unsigned>{0}));

    Choose(rig.doc.GetPrintOptions(), {kPrintSummary}, 3);
    // Summary plus the single curve page of layout 3 makes the range 1 to 2; the box count still
    // at 1 shows that no second message was raised.
    EXPECT_TRUE(rig.pane->OnPreparePrinting(&info));
    EXPECT_EQ(info.GetMinPage(), 1);
    EXPECT_EQ(info.GetMaxPage(), 2);
    EXPECT_EQ(rig.prompt.Boxes().size(), 1u);
}

TEST(ReportSectionsTest, APageWithoutRoomPrintsNothingAndSaysSo) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    Choose(rig.doc.GetPrintOptions(), {kPrintSummary, kPrintQs}, 3);
    PAGE_SETUP& page = rig.doc.GetPageSetup();
    page.paperWidth = page.paperHeight = 500;
    struct Case {
        int left, right, top, bottom;
        bool room;
    };
    // Worked against the 500 square paper: 250 + 250 leaves no width; 250 + 240 leaves 10 wide but
    // 500 + 500 leaves no height; 500 + 500 leaves no width; only the last case leaves 10 in both
    // directions and prints.
    for (const Case c : {Case{250, 250, 250, 150, false}, Case{250, 240, 500, 500, false},
                         Case{500, 500, 80, 80, false}, Case{250, 240, 250, 240, true}}) {
        SCOPED_TRACE(c.left + c.right);
        page.marginLeft = c.left;
        page.marginRight = c.right;
        page.marginTop = c.top;
        page.marginBottom = c.bottom;
        // A fresh prompt for each case, so the box count reads only this case's message.
        rig.prompt = ScriptedPrompt{};
        rig.prompt.Answer(IDOK);
        CPrintInfo info;
        EXPECT_EQ(rig.pane->OnPreparePrinting(&info), c.room);
        if (c.room)
            continue;
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
        EXPECT_EQ(rig.prompt.Boxes()[0].text,
                  "页边距占满了纸张，页面上没有打印的地方! \n请检查页面设置中的纸张大小和页边距。");
        EXPECT_EQ(rig.prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONSTOP));
    }
}

TEST(ReportPageNumberTest, SectionsAndTheIndexByMode) {
    // Eight pages: section 0 on pages 1 and 2, section 1 on page 3, section 4 on pages 4 to 6,
    // section 6 on page 7 and section 8 on page 8.
    const SectionCounts counts{2, 1, 0, 0, 3, 0, 1, 0, 1};
    struct Case {
        int page, section, all, tables, curves;
    };
    // Traced: page 6 is the third page of section 4, so its index over all pages is 5, over table
    // pages also 5 because every earlier page is a table, and -1 among curves; page 8 is the
    // second curve page, so its curve index is 1. Pages 9 and 0 lie outside the report and get -1
    // everywhere.
    const Case cases[] = {
        {1, 0, 0, 0, -1}, {2, 0, 1, 1, -1},    {3, 1, 2, 2, -1},
        {4, 4, 3, 3, -1}, {6, 4, 5, 5, -1},    {7, 6, 6, -1, 0},
        {8, 8, 7, -1, 1}, {9, -1, -1, -1, -1}, {0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SectionOfPage(counts, c.page), c.section) << c.page;
        EXPECT_EQ(PageNumberIndex(0, c.section, counts, c.page), c.all) << c.page;
        // Mode 1 numbers no page at all.
        EXPECT_EQ(PageNumberIndex(1, c.section, counts, c.page), -1) << c.page;
        EXPECT_EQ(PageNumberIndex(2, c.section, counts, c.page), c.tables) << c.page;
        EXPECT_EQ(PageNumberIndex(3, c.section, counts, c.page), c.curves) << c.page;
        for (int mode : {4, -1, 99}) {
            EXPECT_EQ(PageNumberIndex(mode, c.section, counts, c.page), -1) << mode;
        }
    }
    // PagesBefore sums the counts of the earlier sections: 2 + 1 + 0 + 0 = 3 before section 4, and
    // all 8 before section 9.
    EXPECT_EQ(PagesBefore(counts, 4), 3);
    EXPECT_EQ(PagesBefore(counts, 9), 8);
}

TEST(ReportPageNumberTest, TextsByFormat) {
    struct Case {
        int format;
        const char* text;
    };
    const Case cases[] = {
        {0, ". 5 ."}, {1, "- 5 -"}, {2, " 5 "}, {3, "第 5 页"}, {4, "第 5 页   共 12 页"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PageNumberText(c.format, 5, 12), c.text) << c.format;
    }
    // Formats outside 0 to 4 give no text, so the caller has nothing to print.
    EXPECT_EQ(PageNumberText(5, 5, 12), std::nullopt);
    EXPECT_EQ(PageNumberText(-1, 5, 12), std::nullopt);
}

TEST(ReportPaperTest, PaperCodesAndWhatThePrinterIsGiven) {
    struct Case {
        int width, height, orientation, code;
    };
    // Code 9 is the size PaperMillimetres gives as 210 by 297; 2109 by 2979 still maps to 9, so a
    // small excess is tolerated; orientation 1 needs the width above the height, since 2100 by
    // 2970 in orientation 1 falls back to 256, as does any size without a match.
    const Case cases[] = {
        {2500, 3540, 0, 12},  {2100, 2970, 0, 9},  {1840, 2600, 0, 256}, {1820, 2570, 0, 13},
        {1760, 2500, 0, 34},  {1620, 2290, 0, 28}, {2970, 2100, 1, 9},   {3540, 2500, 1, 12},
        {2100, 2970, 1, 256}, {2109, 2979, 0, 9},  {2000, 2000, 0, 256}, {0, 0, 0, 256},
    };
    for (const Case& c : cases) {
        PAGE_SETUP ps;
        ps.paperWidth = c.width;
        ps.paperHeight = c.height;
        ps.orientation = c.orientation;
        EXPECT_EQ(GetPaperSizeCode(ps), c.code) << c.width << "x" << c.height;
    }
    PAGE_SETUP user;
    user.paperWidth = 2600;
    user.paperHeight = 1840;
    user.orientation = 1;
    // A size without a code passes 256, false and its own width and height as entered; a coded
    // size passes its code, true and zero sizes.
    EXPECT_EQ(PaperForPrinter(user), (PrinterPaper{256, false, 2600, 1840}));
    PAGE_SETUP a4;
    a4.paperWidth = 2970;
    a4.paperHeight = 2100;
    a4.orientation = 1;
    EXPECT_EQ(PaperForPrinter(a4), (PrinterPaper{9, true, 0, 0}));
    EXPECT_EQ(PaperMillimetres(9), (std::array<int, 2>{210, 297}));
    EXPECT_EQ(PaperMillimetres(256), std::nullopt);
}

TEST(ReportPaperTest, BandsOfTheNumberHeaderAndFooter) {
    PAGE_SETUP ps; // A4 portrait, margins 250 top, 150 bottom, 250 at the sides
    struct Case {
        int position;
        Rect band;
        unsigned align;
    };
    // Worked on A4: the bands run from x 250 to 1850, which is 2100 - 250; the bottom band starts
    // 30 below 2970 - 150 = 2820, at 2850, and is 36 high; the top band ends 30 above the 250 top
    // margin, at 220. The y values are negated paper distances from the top. Positions 0 to 2 use
    // the bottom band, 3 to 5 the top, in the order right, left, centre.
    const Case cases[] = {
        {0, {250, -2850, 1850, -2886}, DT_RIGHT},  {1, {250, -2850, 1850, -2886}, DT_LEFT},
        {2, {250, -2850, 1850, -2886}, DT_CENTER}, {3, {250, -184, 1850, -220}, DT_RIGHT},
        {4, {250, -184, 1850, -220}, DT_LEFT},     {5, {250, -184, 1850, -220}, DT_CENTER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageNumberBand(ps, c.position), c.band) << c.position;
        // Each position adds the same vertical centring, single line and no clipping to its
        // horizontal alignment.
        EXPECT_EQ(PageNumberAlignment(c.position),
                  c.align | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    EXPECT_EQ(PageNumberBand(ps, 6), std::nullopt);
    EXPECT_EQ(PageNumberBand(ps, -1), std::nullopt);
    // The header shares the top number band and the footer the bottom one; each rule sits 10
    // outside its band toward the text area, at 220 + 10 = 230 and 2850 - 10 = 2840.
    EXPECT_EQ(HeaderBand(ps), (Rect{250, -184, 1850, -220}));
    EXPECT_EQ(HeaderRuleY(ps), -230);
    EXPECT_EQ(FooterBand(ps), (Rect{250, -2850, 1850, -2886}));
    EXPECT_EQ(FooterRuleY(ps), -2840);
    // The 36-unit font height equals the band height.
    EXPECT_EQ(PageBandFont().height, 36);
    EXPECT_EQ(PageBandFont().faceName, "Times New Roman");
}

TEST(ReportPaperTest, ThePrintableOffsetInTenthsOfAMillimetre) {
    struct Case {
        int dpi, x, y;
        Point tenths;
    };
    // Worked: 100 pixels at 600 dpi is 100 x 254 / 600 = 42.3 tenths, giving 42; 50 gives 21.2,
    // giving 21; 59 at 300 dpi is 49.95, giving 50, so the result is rounded, not truncated. At
    // 254 dpi a pixel is exactly one tenth.
    const Case cases[] = {{600, 100, 50, {42, 21}}, {254, 30, 0, {30, 0}}, {300, 0, 59, {0, 50}}};
    for (const Case& c : cases) {
        RecordingDc dc(RecordingDc::Printer(c.dpi, 1000, 1000, c.x, c.y));
        EXPECT_EQ(PrintableOffset(dc), c.tenths) << c.dpi;
    }
}

// --- pages through the pane ---

class FakeCurves : public ReportCurves {
public:
    void PrintCurve(ReportCurve view, int layout, Dc* dc, CPrintInfo* info) override {
        // Records which view was drawn, with which layout and for which page, then draws a
        // labelled text so a page's runs show which view landed on it.
        calls.push_back({view, layout, info->m_nCurPage});
        dc->TextOut(500, -500, "curve " + std::to_string(int(view)));
    }
    struct Call {
        ReportCurve view;
        int layout;
        int page;
        // The defaulted equality lets a whole list of calls be compared in one check.
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
};

struct ReportRig : PaneRig {
    ReportRig() {
        EXPECT_TRUE(Create());
        pane->SetReportCurves(&curves);
    }
    // Page p printed on A4 at 254 dpi, the printable area offset by (dx, dy) pixels; the
    // drawing's log is kept in lines.
    std::vector<TextRun> Page(int p, int dx = 0, int dy = 0) {
        // At 254 dpi one device pixel is a tenth of a millimetre, so the A4 sheet of 2100 by 2970,
        // less the offset on both sides, is the printable area in the paper's own units.
        RecordingDc dc(RecordingDc::Printer(254, 2100 - 2 * dx, 2970 - 2 * dy, dx, dy));
        CPrintInfo info;
        info.m_nCurPage = p;
        pane->OnPrint(&dc, &info);
        // The curve views are handed the page within their section, but the caller's page number
        // must come back unchanged after printing.
        EXPECT_EQ(info.m_nCurPage, p);
        lines = dc.Log();
        return dc.TextRuns();
    }
    FakeCurves curves;
    std::vector<std::string> lines;
};

TEST(ReportPrintTest, OnlyTheSummaryOfThreeGradesIsOnePageWithoutANumberInCurveMode) {
    ReportRig rig;
    // Deleting from the top down keeps the lower grade indices valid, leaving grades 0 to 2.
    for (int g = 15; g >= 3; --g) {
        rig.doc.GetTestData().DeleteGrade(g);
    }
    Choose(rig.doc.GetPrintOptions(), {kPrintSummary}, 0);
    ASSERT_EQ(rig.pane->CountPrintPages(), 1);
    // Mode 3 numbers only curve pages, so the summary page gets index -1 and prints no number.
    rig.doc.GetPageSetup().pageNumberMode = 3;
    const std::vector<TextRun> runs = rig.Page(1);
    EXPECT_EQ(Count(runs, "单桩竖向抗压静载试验汇总表"), 1);
    EXPECT_EQ(rig.pane->GetPageNumberIndex(), -1);
    EXPECT_EQ(Count(runs, ". 1 ."), 0);
    rig.doc.GetPageSetup().pageNumberMode = 0;
    EXPECT_EQ(Count(rig.Page(1), ". 1 ."), 1);
}

TEST(ReportPrintTest, CurveModeNumbersTheCurvePagesFromTheFirstPageNumber) {
    ReportRig rig;
    Choose(rig.doc.GetPrintOptions(), {kPrintSummary, kPrintQs, kPrintSlgQ}, 0);
    PAGE_SETUP& ps = rig.doc.GetPageSetup();
    ps.pageNumberMode = 3;
    ps.firstPage = 5;
    ps.pageNumberFormat = 3;
    ASSERT_EQ(rig.pane->CountPrintPages(), 3);
    // The summary page stays unnumbered; the curve pages count from firstPage, so the Qs page
    // shows 5 and the SlgQ page 6.
    EXPECT_EQ(Count(rig.Page(1), "第 5 页"), 0);
    const std::vector<TextRun> qs = rig.Page(2);
    EXPECT_EQ(Count(qs, "第 5 页"), 1);
    EXPECT_EQ(Count(qs, "curve 0"), 1);
    const std::vector<TextRun> slgq = rig.Page(3);
    EXPECT_EQ(Count(slgq, "第 6 页"), 1);
    EXPECT_EQ(Count(slgq, "curve 2"), 1);
    // Each curve view receives page 1, its page within its own section, not report pages 2 and 3.
    EXPECT_EQ(rig.curves.calls,
              (std::vector<FakeCurves::Call>{{kCurveQs, 0, 1}, {kCurveSlgQ, 0, 1}}));
    // Past the report nothing is drawn.
    EXPECT_TRUE(rig.Page(4).empty());
}

TEST(ReportPrintTest, LayoutsPutTheirCurvesOnTheirPagesAndAPageWithoutViewsKeepsItsBands) {
    ReportRig rig;
    // No item chosen, yet layout 3 still gives its one page and draws all three views on it.
    Choose(rig.doc.GetPrintOptions(), {}, 3);
    PAGE_SETUP& ps = rig.doc.GetPageSetup();
    ps.printHeader = 1;
    ps.headerText = "页眉文字";
    ASSERT_EQ(rig.pane->CountPrintPages(), 1);
    rig.Page(1);
    EXPECT_EQ(rig.curves.calls, (std::vector<FakeCurves::Call>{
                                    {kCurveQs, 3, 1}, {kCurveSlgt, 3, 1}, {kCurveSlgQ, 3, 1}}));
    // Without a curve interface the page still draws its number and header.
    rig.pane->SetReportCurves(nullptr);
    const std::vector<TextRun> bare = rig.Page(1);
    EXPECT_EQ(Count(bare, ". 1 ."), 1);
    EXPECT_EQ(Count(bare, "页眉文字"), 1);
}

TEST(ReportPrintTest, FormatFourCarriesTheEnteredTotalAndNumbersFollowTheFirstPage) {
    ReportRig rig;
    Choose(rig.doc.GetPrintOptions(), {kPrintSummary, kPrintLoading}, 0);
    PAGE_SETUP& ps = rig.doc.GetPageSetup();
    ps.pageNumberFormat = 4;
    ps.totalPages = 12;
    ps.firstPage = 5;
    ASSERT_EQ(rig.pane->CountPrintPages(), 2);
    // Numbers start at firstPage 5, and the total is the entered 12, not the 2 counted pages.
    EXPECT_EQ(Count(rig.Page(1), "第 5 页   共 12 页"), 1);
    EXPECT_EQ(Count(rig.Page(2), "第 6 页   共 12 页"), 1);
    // A format or position outside the lists prints no number.
    for (const auto& [format, position] : {std::pair{5, 0}, {-1, 0}, {4, 6}, {4, -2}}) {
        ps.pageNumberFormat = format;
        ps.pageNumberPosition = position;
        const std::vector<TextRun> runs = rig.Page(1);
        for (const char* text : {". 5 .", "- 5 -", " 5 ", "第 5 页", "第 5 页   共 12 页"}) {
            EXPECT_EQ(Count(runs, text), 0) << format << " " << position << " " << text;
        }
    }
}

TEST(ReportPrintTest, TheNumberStandsInItsBandOnThePaperWhateverThePrintableOffset) {
    // Page shrinks the device by twice the offset, as a printer that cannot reach the paper's
    // edges would.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {40, 25}}) {
        for (const int position : {0, 1, 2, 3, 4, 5}) {
            ReportRig rig;
            Choose(rig.doc.GetPrintOptions(), {kPrintSummary}, 0);
            PAGE_SETUP& ps = rig.doc.GetPageSetup();
            ps.pageNumberPosition = position;
            ps.pageNumberFormat = 1;
            ASSERT_EQ(rig.pane->CountPrintPages(), 1);
            const std::vector<TextRun> runs = rig.Page(1, dx, dy);
            const TextRun* number = Find(runs, "- 1 -");
            ASSERT_NE(number, nullptr) << position;
            // Paper y of the band's top: 2850 below the top edge, or 184; the device starts
            // dx, dy into the paper.
            const int bandTop = position <= 2 ? 2850 : 184;
            // Adding dy turns device y back into paper y, so the number stays in its band whatever
            // the offset.
            EXPECT_GE(number->y + dy, bandTop) << position;
            EXPECT_LE(number->y + dy, bandTop + 36) << position;
            const int x = number->x + dx;
            switch (position % 3) {
            case 0: // right: ends at 1850
                EXPECT_GT(x, 1700) << position;
                break;
            case 1: // left: starts at 250
                EXPECT_EQ(x, 250) << position;
                break;
            default: // centred on 1050
                // Centred text of width w starts at 1050 - w / 2, so the start falls between 950
                // and 1050.
                EXPECT_GT(x, 950) << position;
                EXPECT_LT(x, 1050) << position;
            }
        }
    }
}

TEST(ReportPrintTest, HeaderAndFooterFollowTheirOwnSwitches) {
    struct Case {
        int header, footer;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
        ReportRig rig;
        Choose(rig.doc.GetPrintOptions(), {kPrintSummary}, 0);
        PAGE_SETUP& ps = rig.doc.GetPageSetup();
        ps.printHeader = c.header;
        ps.printFooter = c.footer;
        ps.headerText = "工程检测报告";
        ps.footerText = "检测单位盖章";
        // Mode 1 prints no number, so only the header and footer occupy the bands.
        ps.pageNumberMode = 1;
        ASSERT_EQ(rig.pane->CountPrintPages(), 1);
        const std::vector<TextRun> runs = rig.Page(1);
        const TextRun* header = Find(runs, "工程检测报告");
        const TextRun* footer = Find(runs, "检测单位盖章");
        EXPECT_EQ(header != nullptr, c.header == 1);
        EXPECT_EQ(footer != nullptr, c.footer == 1);
        if (header != nullptr) {
            EXPECT_GE(header->y, 184);
            EXPECT_LE(header->y, 220);
        }
        if (footer != nullptr) {
            EXPECT_GE(footer->y, 2850);
            EXPECT_LE(footer->y, 2886);
        }
        // The log entry must start with the exact endpoints; rfind at position 0 is a prefix test,
        // so anything logged after them is ignored.
        auto hasRule = [&](int y) {
            const std::string line =
                "Line (250," + std::to_string(y) + ")-(1850," + std::to_string(y) + ")";
            return std::any_of(rig.lines.begin(), rig.lines.end(),
                               [&](const std::string& l) { return l.rfind(line, 0) == 0; });
        };
        // The header rule at 230 and the footer rule at 2840 appear only when their own switch is
        // on.
        EXPECT_EQ(hasRule(230), c.header == 1);
        EXPECT_EQ(hasRule(2840), c.footer == 1);
    }
}

// The device box of a drawn text, cut by its clip rectangle when it has one.
std::optional<Rect> TextBox(const std::vector<TextRun>& runs, std::string_view prefix) {
    for (const TextRun& run : runs) {
        if (run.text.compare(0, prefix.size(), prefix) == 0) {
            // Shown gives the box cut by the run's clip rectangle, so a clipped text is measured
            // by the part that shows.
            return run.Shown();
        }
    }
    return std::nullopt;
}

bool Cross(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not cross.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ReportPrintTest, AHeaderOrFooterInTheNumbersBandGoesBesideTheNumber) {
    std::string wide;
    for (int i = 0; i < 45; ++i) {
        // At the 36-unit band font each character is 36 wide: 45 x 36 = 1620.
        wide += "眉"; // 1620 wide, more than the band's 1600
    }
    const std::string narrow = "页眉页脚文字"; // 216 wide, centred on 942..1158
    struct Case {
        int position;
        const std::string* text;
        bool centred; // the text stays centred on the band
    };
    // The narrow text stays centred when the number sits at the right or left, positions 0, 1, 3
    // and 4; a centred number (2, 5) pushes it aside, and the wide text never fits centred.
    const Case cases[] = {
        {3, &narrow, true},  {4, &narrow, true}, {5, &narrow, false}, {3, &wide, false},
        {4, &wide, false},   {5, &wide, false},  {0, &narrow, true},  {1, &narrow, true},
        {2, &narrow, false}, {2, &wide, false},
    };
    for (const Case& c : cases) {
        // Positions 3 to 5 share the header's band and 0 to 2 the footer's; each case switches on
        // only the text that shares the number's band.
        const bool top = c.position >= 3;
        ReportRig rig;
        Choose(rig.doc.GetPrintOptions(), {kPrintSummary}, 0);
        PAGE_SETUP& ps = rig.doc.GetPageSetup();
        ps.pageNumberPosition = c.position;
        ps.pageNumberFormat = 3;
        ps.headerText = *c.text;
        ps.footerText = *c.text;
        ASSERT_EQ(rig.pane->CountPrintPages(), 1);
        // Printed before either switch is set here, this gives the number's box alone to compare
        // against.
        const std::optional<Rect> alone = TextBox(rig.Page(1), "第 1 页");
        ps.printHeader = top ? 1 : 0;
        ps.printFooter = top ? 0 : 1;
        const std::vector<TextRun> page = rig.Page(1);
        const std::optional<Rect> number = TextBox(page, "第 1 页");
        const std::optional<Rect> text = TextBox(page, c.text->substr(0, 6));
        ASSERT_TRUE(alone && number && text) << c.position;
        // The number keeps its place; only the header or footer text moves.
        EXPECT_EQ(*number, *alone) << c.position;
        EXPECT_FALSE(Cross(*text, *number)) << c.position << " " << c.text->size();
        EXPECT_GE(text->left, 250) << c.position;
        EXPECT_LE(text->right, 1850) << c.position;
        EXPECT_EQ(text->left == 942, c.centred) << c.position << " at " << text->left;
    }
}

TEST(ReportPrintTest, TablePagesGetThePageWithinTheirSection) {
    ReportRig rig;
    Choose(rig.doc.GetPrintOptions(), {kPrintSummary, kPrintRaw}, 0);
    // Thirty records need two raw pages after the summary page, 20 rows on the first and 10 on the
    // second.
    rig.doc.GetPageSetup().paperHeight = 2680; // 31 rows, 20 on the first page
    for (int i = 0; i < 30; ++i) {
        rig.AddRecord(1, 5);
    }
    rig.pane->ShowTable(kShowRawTable, 1);
    ASSERT_EQ(rig.pane->CountPrintPages(), 3);
    // Page 2 is the raw table's first, with its header block; page 3 its second.
    EXPECT_EQ(Count(rig.Page(2), "  位移测试通道：s1   "), 1);
    EXPECT_EQ(Count(rig.Page(3), "  位移测试通道：s1   "), 0);
    EXPECT_EQ(Count(rig.Page(3), "单桩竖向抗压静载试验原始记录表"), 1);
}

} // namespace
} // namespace kpx
