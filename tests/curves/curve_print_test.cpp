// The printed curve page: header texts and table, which curves a section prints, and the view
// back on its screen scale afterwards.
#include "curves/curve_page_header.h"
#include "curves/curve_page_printer.h"
#include "curves/curve_texts.h"
#include "curves/qs_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/recording_dc.h"
#include "tests/curves/curve_rig.h"

namespace kpx {
namespace {

using test::CurveRig;
using test::FillTest;
using test::FourGrades;
using ::testing::Contains;
using ::testing::ElementsAre;

// An A4 page at 300 dpi, prepared as the report printing prepares it.
std::unique_ptr<RecordingDc> Page() {
    // Pages are 2480 × 3508 device dots at 300 dpi. Under MM_LOMETRIC, set next, a logical unit is
    // 0.1 mm with y growing upward, so points on the page have negative logical y, as the frame
    // corners below do.
    auto dc = std::make_unique<RecordingDc>(RecordingDc::Printer(300, 2480, 3508));
    dc->SetMapMode(MM_LOMETRIC);
    return dc;
}

// Names are stored GBK-encoded in fixed fields, while the header texts are compared as UTF-8
// literals. The test time of 9:30 does not reach the header, which shows only the date.
void SetProject(CTarnDoc& doc) {
    PROJECT_INFO& p = doc.GetProjectInfo();
    CopyToField(p.siteName, Utf8ToGbk("滨江大桥"));
    CopyToField(p.pileNo, Utf8ToGbk("S-12"));
    p.testDate = *FromLocal(2024, 5, 17, 9, 30);
    p.pileLength = 32.5;
    p.pileDiameter = 800;
}

TEST(CurvePageHeader, ProjectRowsForPilesAndFoundations) {
    CTarnDoc doc;
    SetProject(doc);
    PageHeaderTexts t = CurvePageHeaderTexts(doc);
    EXPECT_THAT(t.row1, ElementsAre("  工程名称： 滨江大桥", "  试验桩号： S-12"));
    EXPECT_THAT(t.row2,
                ElementsAre("  测试日期： 2024-05-17", "  桩长：  32.5 m", "  桩径： Φ800 mm"));
    // Pile shape 1 prints the size as a square, side × side, instead of the Φ diameter.
    doc.GetPileShape() = 1;
    EXPECT_EQ(CurvePageHeaderTexts(doc).row2[2], "  桩径： 800×800 mm");
    // A zero length or diameter leaves the label with no value after it.
    doc.GetProjectInfo().pileDiameter = 0;
    doc.GetProjectInfo().pileLength = 0.0;
    t = CurvePageHeaderTexts(doc);
    EXPECT_EQ(t.row2[1], "  桩长：");
    EXPECT_EQ(t.row2[2], "  桩径：");

    // Foundation 1 relabels the pile number as a test point and the length as a plate area. Its
    // zero replacement ratio is blank, like the zero pile sizes.
    doc.GetProjectInfo().foundation = 1;
    doc.GetProjectInfo().plateArea = 2.0;
    doc.GetProjectInfo().replacementRatio = 0.0;
    t = CurvePageHeaderTexts(doc);
    EXPECT_EQ(t.row1[1], "  试验点号： S-12");
    EXPECT_EQ(t.row2[1], "  压板面积： 2.00 ㎡");
    EXPECT_EQ(t.row2[2], "  置换率：");
}

TEST(CurvePageHeader, TheSummaryTableHasAColumnPerLoadingGrade) {
    CTarnDoc doc;
    SetProject(doc);
    // The first three grades load and the last unloads at 400. The table has columns only for
    // loading grades, so "400" is drawn once.
    FillTest(doc, {{1, 0, 0.0}, {1, 400, 1.25}, {1, 800, 3.5}, {0, 400, 3.0}});
    auto dc = Page();
    DrawCurvePageHeader(*dc, doc);
    std::vector<std::string> texts = dc->Texts();
    EXPECT_THAT(texts, Contains("荷载(kN)"));
    EXPECT_THAT(texts, Contains("沉降(mm)"));
    EXPECT_THAT(texts, Contains("  3.50"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "400"), 1); // the unloading grade has none
    // Uplift in kPa.
    doc.GetProjectInfo().testDirection = 2;
    doc.GetProjectInfo().loadUnit = 1;
    dc = Page();
    DrawCurvePageHeader(*dc, doc);
    texts = dc->Texts();
    EXPECT_THAT(texts, Contains("荷载(kPa)"));
    EXPECT_THAT(texts, Contains("上拔(mm)"));
}

TEST(CurvePageHeader, NoLoadingGradeGivesAnEmptyTable) {
    // Covers both a test with no grades and one with only unloading grades; neither has a table
    // column.
    for (const bool none : {true, false}) {
        CTarnDoc doc;
        if (none)
            doc.GetTestData().DeleteAllGrades();
        else
            FillTest(doc, {{0, 400, 1.0}, {0, 0, 0.5}});
        auto dc = Page();
        DrawCurvePageHeader(*dc, doc);
        const std::vector<std::string> texts = dc->Texts();
        EXPECT_THAT(texts, Contains("沉降(mm)"));
        // With no grade columns, only the project cells and the two row headings are drawn.
        EXPECT_EQ(texts.size(), 7u); // five project cells and two headings
    }
}

// A drawn text in device pixels.
using DrawnText = RecordingDc::TextRun;

// The x of every vertical line drawn between device rows top and bottom.
std::vector<int> ColumnLines(const RecordingDc& dc, int top, int bottom) {
    std::vector<int> xs;
    for (const std::string& line : dc.Log()) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // An entry counts only if it is vertical (x0 == x1) and reaches past both rows. Device y
        // grows downward, so its smaller y must be at or above top and its larger at or below
        // bottom.
        if (std::sscanf(line.c_str(), "Line (%d,%d)-(%d,%d)", &x0, &y0, &x1, &y1) == 4 &&
            x0 == x1 && std::min(y0, y1) <= top && std::max(y0, y1) >= bottom)
            xs.push_back(x0);
    }
    // Sorted so that upper_bound can find the column right of a point.
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Loads and settlements of many grades, "21.85 ... 47.66" as in the report, go into columns
// narrower than they are: each stays inside its own column and the frame, and a header that
// fits (six grades) is drawn as before, at the header's size with its numbers as formatted.
TEST(CurvePageHeader, EveryGradeNumberStaysInsideItsColumn) {
    for (const int grades : {6, 16, 24}) {
        CTarnDoc doc;
        SetProject(doc);
        std::vector<test::CurveGrade> test{{1, 0, 0.0}};
        for (int g = 1; g < grades; ++g)
            test.push_back({1, 1250 * g, 21.85 + (47.66 - 21.85) * (g - 1) / (grades - 2)});
        FillTest(doc, test);
        auto dc = Page();
        DrawCurvePageHeader(*dc, doc);

        const PAGE_SETUP& page = doc.GetPageSetup();
        // The table band lies between two and four row heights below the top margin, from the left
        // margin to the right one.
        Point frame[2] = {
            {page.marginLeft, -page.marginTop - 2 * page.rowHeight},
            {page.paperWidth - page.marginRight, -page.marginTop - 4 * page.rowHeight}};
        dc->LPtoDP(frame, 2);
        // The band is shrunk one pixel inside so that only lines crossing it fully are kept. The
        // right frame edge is then added as the last boundary.
        std::vector<int> columns = ColumnLines(*dc, frame[0].y + 1, frame[1].y - 1);
        columns.push_back(frame[1].x);
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(grades + 1)) << grades;
        const std::vector<DrawnText>& texts = dc->TextRuns();
        // The row heading's height is taken as the header's text size.
        const int headerHeight = std::find_if(texts.begin(), texts.end(), [](const DrawnText& t) {
                                     return t.text == "荷载(kN)";
                                 })->height;
        int numbers = 0;
        for (const DrawnText& t : texts) {
            // Each text is placed by its middle. Texts above the band or left of the first
            // boundary (project rows and headings) are skipped.
            const int middle = t.x + t.width / 2;
            if (t.y < frame[0].y || middle < columns.front())
                continue;
            ++numbers;
            // The first boundary past the middle is the column's right edge; the one before it is
            // the left edge.
            const auto right = std::upper_bound(columns.begin(), columns.end(), middle);
            ASSERT_NE(right, columns.end()) << grades << " " << t.text;
            EXPECT_GE(t.x, *(right - 1)) << grades << " " << t.text;
            EXPECT_LE(t.x + t.width, *right) << grades << " " << t.text;
            EXPECT_LE(t.y + t.height, frame[1].y) << grades << " " << t.text;
            if (grades == 6) {
                EXPECT_EQ(t.height, headerHeight) << t.text;
                // At six grades nothing is shrunk or reformatted, so a settlement keeps its
                // six-character form, e.g. " 21.85".
                EXPECT_TRUE(t.text.find('.') == std::string::npos || t.text.size() == 6) << t.text;
            }
        }
        // One load and one settlement per grade, zero grade included.
        EXPECT_EQ(numbers, 2 * grades);
    }
}

// Runs of text that a cell's lines make when joined, blanks left out.
std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// Whether some consecutive texts drawn, none of them cut by its clip, join into the text.
bool DrawnWhole(const RecordingDc& dc, const std::string& text) {
    // Cut() marks a run its clip rectangle truncated; such a run cannot form part of a whole text.
    std::vector<std::pair<std::string, bool>> runs; // text, clipped
    for (const DrawnText& run : dc.TextRuns())
        runs.push_back({Squeezed(run.text), run.Cut()});
    const std::string wanted = Squeezed(text);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string joined;
        // Runs are joined from each start until they reach the wanted length, so a text wrapped
        // onto further lines still matches. A clipped run ends the attempt.
        for (std::size_t j = i; j < runs.size() && joined.size() < wanted.size(); ++j) {
            if (runs[j].second)
                break;
            joined += runs[j].first;
            if (joined == wanted)
                return true;
        }
    }
    return false;
}

// The largest row height and margins the page setup takes leave a narrow, tall header: every
// text is still drawn whole (smaller, or on further lines), never cut to a fragment, and the
// grades' numbers share one size.
TEST(CurvePageHeader, AtTheLargestRowAndMarginsEveryTextIsWholeAndTheNumbersOneSize) {
    for (const int grades : {8, 24}) {
        SCOPED_TRACE(grades);
        CTarnDoc doc;
        SetProject(doc);
        // A site name long enough to need shrinking or wrapping in the narrow header.
        CopyToField(doc.GetProjectInfo().siteName, Utf8ToGbk("滨江路跨河大桥桩基检测工地"));
        PAGE_SETUP& page = doc.GetPageSetup();
        // Row height and margins are in 0.1 mm units: 20 mm rows and 50 mm margins on every side.
        page.rowHeight = 200;
        page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = 500;
        doc.GetPrintOptions().simpleSummary = 1;
        std::vector<test::CurveGrade> test{{1, 0, 0.0}};
        for (int g = 1; g < grades; ++g)
            test.push_back({1, 250 * g, 0.37 * g * g / 4.0});
        FillTest(doc, test);
        auto dc = Page();
        DrawCurvePageHeader(*dc, doc);

        const PageHeaderTexts header = CurvePageHeaderTexts(doc);
        std::vector<std::string> wanted = header.row1;
        wanted.insert(wanted.end(), header.row2.begin(), header.row2.end());
        wanted.push_back("荷载(kN)");
        wanted.push_back("沉降(mm)");
        std::vector<std::string> numbers;
        const CTestData& data = doc.GetTestData();
        for (int i = 0; i < data.GetLoadGradeCount(); ++i) {
            // Numbers are formatted as the document holds them and compared with blanks squeezed
            // out, so padding in the drawn text does not matter.
            numbers.push_back(FormatText("%d", data.GetGradeLoad(i)));
            numbers.push_back(FormatText("%.2f", data.GetGradeSettlement(i)));
        }
        for (const std::string& text : wanted)
            EXPECT_TRUE(DrawnWhole(*dc, text)) << text;
        std::set<int> sizes;
        const std::vector<DrawnText>& drawn = dc->TextRuns();
        for (const std::string& number : numbers) {
            EXPECT_TRUE(DrawnWhole(*dc, number)) << number;
            // The first run that is the whole number gives that number's size; a single size in
            // the set means all grades match.
            const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnText& t) {
                return Squeezed(t.text) == number;
            });
            if (at != drawn.end())
                sizes.insert(at->height);
        }
        EXPECT_EQ(sizes.size(), 1u);
    }
}

TEST(CurvePagePrinter, PageCountsBySectionAndLayout) {
    PRINT_OPTIONS o;
    struct Case {
        int layout;
        bool qs, slgt, slgq;
        int pages[3];
    };
    const Case cases[] = {
        {0, true, false, true, {1, 0, 1}},   {1, false, false, false, {1, 0, 0}},
        {1, false, false, true, {1, 0, 1}},  {2, false, true, false, {0, 1, 0}},
        {3, false, false, false, {1, 0, 0}}, {7, true, true, true, {0, 0, 0}},
    };
    // One options object serves every case; each case sets the layout and all three print flags
    // before checking.
    for (const Case& c : cases) {
        o.curveLayout = c.layout;
        o.print[kPrintQs] = c.qs;
        o.print[kPrintSlgt] = c.slgt;
        o.print[kPrintSlgQ] = c.slgq;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(CurvePagePrinter::PageCount(6 + s, o), c.pages[s]) << c.layout << " " << s;
    }
    // Section 2 is not a curve section, so it gets no page.
    EXPECT_EQ(CurvePagePrinter::PageCount(2, o), 0);
}

TEST(CurvePagePrinter, AQsPageHasOneHeaderAndTheCurveInItsBoxInBlack) {
    CurveRig rig;
    FillTest(rig.doc, FourGrades());
    SetProject(rig.doc);
    test::SpyWindow window;
    CQ_s qs(rig.context);
    qs.SetWindow(&window);
    CurvePagePrinter printer;
    // The view is registered under a command id; an id with nothing registered gives null.
    printer.SetView(61458, &qs);
    EXPECT_EQ(printer.View(61458), &qs);
    EXPECT_EQ(printer.View(61449), nullptr);

    rig.doc.GetPrintOptions().curveLayout = 3;
    auto dc = Page();
    CPrintInfo info;
    // Section 6 is printed with layout 3 on a fresh A4 page.
    printer.PrintSection(6, rig.doc.GetPrintOptions(), *dc, info);
    const std::vector<std::string> texts = dc->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  工程名称： 滨江大桥"), 1);
    EXPECT_THAT(texts, Contains("Q-s"));
    EXPECT_THAT(texts, Contains("800"));
    // Monochrome: every colour is black or white.
    for (const std::string& line : dc->Log()) {
        // Every '#' in a log entry starts a seven-character "#RRGGBB" colour, and each must be
        // pure black or white.
        for (std::size_t at = line.find('#'); at != std::string::npos;
             at = line.find('#', at + 1)) {
            const std::string colour = line.substr(at, 7);
            EXPECT_TRUE(colour == "#000000" || colour == "#FFFFFF") << line;
        }
    }
    // Printing leaves the window origin as it was, and the screen view its own scale.
    EXPECT_EQ(dc->GetWindowOrg(), (Point{0, 0}));
    RecordingDc screen(RecordingDc::Screen(800, 600));
    qs.Paint(screen);
    // A fresh screen paint must give the view's screen zoom again, not the printer's.
    EXPECT_NEAR(qs.ZoomX(), 2.117, 0.001);
    // Detaching here keeps the view from holding the spy window past this point.
    qs.SetWindow(nullptr);
}

} // namespace
} // namespace kpx
