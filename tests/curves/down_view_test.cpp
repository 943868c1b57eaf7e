// The curve pane over windows in memory: titles, creation, retitling, the display scale, the
// top strip's tabs, hits, drawing and grip, and the activation of a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curves/curve_page_titles.h"
#include "curves/down_view.h"
#include "curves/image_sheet.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "curves/top_tabs.h"
#include "platform/command_ids.h"
#include "platform/profile.h"
#include "platform/sys_colors.h"
#include "record/update_hint.h"
#include "tests/curves/curve_rig.h"
#include "tests/grid/sheet_test_fakes.h"

namespace kpx {
namespace {

using test::EventLog;
using test::FakeSheet;

// The frame as the pane sees it: zoom box, active view and the fourth menu.
class PaneFrame : public test::RecordingFrame {
public:
    // Each zoom factor and each active command target the pane passes to the frame is appended in
    // order, so tests can count and compare the calls.
    std::vector<double> zoomTexts;
    std::vector<CmdTarget*> targets;
    void SetZoomText(double factor) override { zoomTexts.push_back(factor); }
    void SetActiveCommandTarget(CmdTarget* target) override { targets.push_back(target); }
};

// Counts every write of any kind before storing it, so a test can prove that an operation left the
// profile untouched.
class CountingProfile : public MemoryProfile {
public:
    int writes = 0;
    void WriteInt(std::string_view s, std::string_view k, int v) override {
        ++writes;
        MemoryProfile::WriteInt(s, k, v);
    }
    void WriteString(std::string_view s, std::string_view k, std::string_view v) override {
        ++writes;
        MemoryProfile::WriteString(s, k, v);
    }
    void WriteBinary(std::string_view s, std::string_view k,
                     const std::vector<std::uint8_t>& v) override {
        ++writes;
        MemoryProfile::WriteBinary(s, k, v);
    }
};

// An in-memory host that acts both as the pane's window and as the parent of the sheet. It makes
// the one CImageSheet and the fake pages and can be told to refuse either.
class FakeDownWindow : public DownViewWindow, public SheetsParent {
public:
    struct Page {
        std::unique_ptr<FakeSheet> sheet;
        CImage* view;
        int id;
        Rect created;
    };

    Rect GetClientRect() const override { return client; }
    // Returns null when refuseSheet is set. Otherwise it makes the single sheet with the fake
    // strip as its tab strip.
    CImageSheet* CreateSheet(COLORREF colour) override {
        if (refuseSheet)
            return nullptr;
        sheet = std::make_unique<CImageSheet>();
        sheet->Create(this, &strip, colour);
        return sheet.get();
    }
    // Refuses only the page whose index equals refusePageAt. Otherwise it records the page's view,
    // id and rectangle and tells the sheet its children changed, so the tabs are laid out again.
    SheetWindow* CreatePage(CImage& view, const Rect& rect, std::string_view title,
                            int controlId) override {
        if (refusePageAt == static_cast<int>(pages.size()))
            return nullptr;
        pages.push_back(
            {std::make_unique<FakeSheet>(std::string(title), &log), &view, controlId, rect});
        sheet->OnParentChildrenChanged();
        return pages.back().sheet.get();
    }
    // Finds the page by pointer; a pointer that is not one of the pages changes nothing.
    void SetPageTitle(SheetWindow* page, std::string_view title) override {
        for (Page& p : pages)
            if (p.sheet.get() == page)
                p.sheet->title = title;
    }
    int GetSheetCount() const override { return static_cast<int>(pages.size()); }
    // The index must lie within 0 to GetSheetCount() − 1; it is not checked here.
    SheetWindow* GetSheet(int index) const override {
        return pages[static_cast<std::size_t>(index)].sheet.get();
    }

    Rect client{0, 0, 400, 300};
    bool refuseSheet = false;
    // −1 matches no index, so by default every page is made.
    int refusePageAt = -1;
    EventLog log;
    test::FakeStripWindow strip;
    std::unique_ptr<CImageSheet> sheet;
    std::vector<Page> pages;
};

// The members are initialised in declaration order, so doc must stay declared before context,
// which is built from it. A null profile is the default.
struct PaneRig {
    explicit PaneRig(ProfileStore* profile = nullptr) : doc(profile), context(doc) {
        doc.SetPrompt(&prompt);
        context.frame = &frame;
        context.prompt = &prompt;
    }
    CTarnDoc doc;
    ScriptedPrompt prompt;
    PaneFrame frame;
    CurveContext context;
};

class DownViewTest : public ::testing::Test {
protected:
    DownViewTest() { test::FillTest(rig.doc, test::FourGrades()); }
    // OnCreate returns 0 on success; the sheet is kept for the tab and layout tests.
    void Create() {
        ASSERT_EQ(pane.OnCreate(&window), 0);
        sheet = pane.GetSheet();
    }
    FakeSheet* Page(int i) { return window.pages[static_cast<std::size_t>(i)].sheet.get(); }
    std::vector<std::string> Titles() {
        std::vector<std::string> t;
        for (const auto& p : window.pages)
            t.push_back(p.sheet->title);
        return t;
    }
    // The middle of a tab's text, in window coordinates.
    Point TextCentre(SheetWindow* page) {
        // The centre lies between the tab's left edge plus 13 and its right edge minus 6. A y of 8
        // is the middle of the 16-pixel strip.
        const Rect r = sheet->GetTabRect(page);
        return {(r.left + 13 + r.right - 6) / 2, 8};
    }

    PaneRig rig;
    FakeDownWindow window;
    CDownView pane{rig.context};
    CImageSheet* sheet = nullptr;
};

// Direction 2 gives the U-δ titles whatever the unit. Direction 0 falls back to the direction 1
// titles, where unit 1 swaps Q for p.
TEST(CurvePageTitles, FollowDirectionThenUnit) {
    struct Case {
        int direction;
        int unit;
        CurvePageTitles titles;
    };
    for (const Case& c : {
             Case{1, 0, {"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"}},
             Case{1, 1, {"p-s曲线", "s-lgt曲线", "s-lgp曲线"}},
             Case{2, 0, {"U-δ曲线", "δ-lgt曲线", "δ-lgU曲线"}},
             Case{2, 1, {"U-δ曲线", "δ-lgt曲线", "δ-lgU曲线"}},
             Case{0, 0, {"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"}},
         }) {
        EXPECT_EQ(CurvePageTitlesFor(c.direction, c.unit), c.titles)
            << c.direction << "/" << c.unit;
    }
}

// The control ids 61458, 61449 and 61450 are the ones the curve page printer uses for the Q-s,
// s-lgt and s-lgQ views. Only the first page gets a show event, and every page starts with the
// whole client rectangle.
TEST_F(DownViewTest, CreationMakesThreeHiddenPagesInTabOrderWithQsShown) {
    Create();
    ASSERT_EQ(window.pages.size(), 3u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"}));
    EXPECT_EQ(window.pages[0].id, 61458);
    EXPECT_EQ(window.pages[1].id, 61449);
    EXPECT_EQ(window.pages[2].id, 61450);
    EXPECT_EQ(window.pages[0].view, pane.GetQs());
    EXPECT_EQ(window.pages[1].view, pane.GetSlgt());
    EXPECT_EQ(window.pages[2].view, pane.GetSlgQ());
    EXPECT_EQ(window.pages[0].created, window.client);
    EXPECT_EQ(window.log, (EventLog{"show Q-s曲线"}));
    EXPECT_EQ(pane.GetActiveView(), pane.GetQs());
    EXPECT_EQ(sheet->GetTabColour(), GetSysColor(COLOR_BTNFACE));
    // Shown, not activated: the frame is not told.
    EXPECT_TRUE(rig.frame.targets.empty());
    EXPECT_TRUE(rig.frame.paneMenus.empty());
    // The views' pane is this one.
    EXPECT_EQ(pane.GetSlgt()->Context().pane, &pane);
}

// A refused sheet and a null window both return −1. A window that refuses the second page also
// fails, after one page already exists.
TEST_F(DownViewTest, AWindowThatCannotMakeTheSheetOrAPageFailsTheCreation) {
    window.refuseSheet = true;
    EXPECT_EQ(pane.OnCreate(&window), -1);
    EXPECT_EQ(pane.OnCreate(nullptr), -1);

    FakeDownWindow second;
    second.refusePageAt = 1;
    CDownView other(rig.context);
    EXPECT_EQ(other.OnCreate(&second), -1);
    // What exists is whole: updates and the scale do not reach for the missing page.
    rig.doc.UpdateAllViews(nullptr);
    other.SetDisplayScale(2.0);
    other.RedrawActivePage();
}

// The strip is 16 high across the top. The tabs start at x 32, after the arrows, and each page
// fills the band below the strip.
TEST_F(DownViewTest, TheStripTakesTheTopBandAndThePagesTheRest) {
    Create();
    EXPECT_EQ(window.strip.rect, (Rect{0, 0, 400, 16}));
    EXPECT_EQ(sheet->GetTabsRect(), (Rect{32, 0, 400, 16}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Page(i)->rect, (Rect{0, 16, 400, 300})) << i;

    window.client = {0, 0, 250, 120};
    // A thumb of 20 makes the strip 20 high, and the pages move down to match.
    window.strip.thumb = 20;
    sheet->OnParentSize();
    EXPECT_EQ(window.strip.rect, (Rect{0, 0, 250, 20}));
    EXPECT_EQ(sheet->GetBarRectOf(&window), (Rect{0, 0, 250, 20}));
    EXPECT_EQ(sheet->GetTabsRect().right, 250);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Page(i)->rect, (Rect{0, 20, 250, 120})) << i;

    // A pane lower than the strip gives its pages no height, never a negative one.
    window.client = {0, 0, 250, 10};
    sheet->OnParentSize();
    // With a client only 10 high, the pages start and end at 20, giving a height of 0.
    EXPECT_EQ(Page(0)->rect, (Rect{0, 20, 250, 20}));
}

// The first two updates leave the titles unchanged, so the strip must not be invalidated. Each
// case then changes direction or unit, and exactly one invalidation follows; the next update, with
// unchanged titles, adds none.
TEST_F(DownViewTest, EveryUpdateRetitlesButTheStripRepaintsOnlyForANewTitle) {
    Create();
    const int before = window.strip.invalidations;
    rig.doc.UpdateAllViews(nullptr, PackItemHint(2, 1), &rig.doc.GetTestData());
    rig.doc.UpdateAllViews(nullptr);
    EXPECT_EQ(window.strip.invalidations, before);

    struct Case {
        int direction;
        int unit;
        std::vector<std::string> titles;
    };
    for (const Case& c : {
             Case{2, 0, {"U-δ曲线", "δ-lgt曲线", "δ-lgU曲线"}},
             Case{1, 1, {"p-s曲线", "s-lgt曲线", "s-lgp曲线"}},
             Case{1, 0, {"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"}},
         }) {
        rig.doc.GetProjectInfo().testDirection = c.direction;
        rig.doc.GetProjectInfo().loadUnit = c.unit;
        const int was = window.strip.invalidations;
        // Any hint, any sender.
        rig.doc.UpdateAllViews(pane.GetQs(), kHintReloadForms);
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(window.strip.invalidations, was + 1);
        rig.doc.UpdateAllViews(nullptr, PackItemHint(1, 1), &rig.doc.GetTestData());
        EXPECT_EQ(window.strip.invalidations, was + 1);
    }
}

// The scale must land in the graph settings and the frame's zoom box, never in the profile. Only a
// page with a visible window is repainted, but every page gets its new scroll size.
TEST_F(DownViewTest, TheDisplayScaleGoesIntoTheCurveSettingsAndTheZoomBoxOnly) {
    CountingProfile profile;
    PaneRig stored(&profile);
    test::FillTest(stored.doc, test::FourGrades());
    FakeDownWindow w;
    CDownView p(stored.context);
    ASSERT_EQ(p.OnCreate(&w), 0);
    test::SpyWindow shown;
    test::SpyWindow hidden;
    p.GetQs()->SetWindow(&shown);
    p.GetSlgt()->SetWindow(&hidden);
    // The count is reset after creation, so only writes made by SetDisplayScale are counted.
    profile.writes = 0;

    p.SetDisplayScale(2.0);
    EXPECT_EQ(stored.doc.GetGraphSettings().displayScale, 2.0);
    EXPECT_EQ(stored.frame.zoomTexts, (std::vector<double>{2.0}));
    EXPECT_TRUE(shown.WholeRepaint());
    EXPECT_FALSE(hidden.WholeRepaint());
    // Each page has its scroll range for the new scale, hidden or not.
    ASSERT_FALSE(hidden.scrollSizes.empty());
    // 200 mm is 200 / 25.4 × 96 ≈ 755.9 pixels, which rounds to 756.
    EXPECT_EQ(hidden.scrollSizes.back(), (Size{756, 756})); // 200 mm at 96 dpi

    // Fit to window.
    p.SetDisplayScale(0.0);
    EXPECT_EQ(stored.doc.GetGraphSettings().displayScale, 0.0);
    EXPECT_EQ(stored.frame.zoomTexts.back(), 0.0);
    EXPECT_EQ(hidden.scrollSizes.back(), (Size{0, 0}));
    EXPECT_EQ(profile.writes, 0);

    // The options dialog's preview: the page in front only.
    shown.invalidated.clear();
    hidden.invalidated.clear();
    // Only the page in front is repainted; the hidden one gets no invalidation at all.
    p.RedrawActivePage();
    EXPECT_TRUE(shown.WholeRepaint());
    EXPECT_TRUE(hidden.invalidated.empty());
    p.GetQs()->SetWindow(nullptr);
    p.GetSlgt()->SetWindow(nullptr);
}

TEST_F(DownViewTest, AViewsZoomCommandGoesThroughThePane) {
    Create();
    test::SpyWindow shown;
    pane.GetSlgQ()->SetWindow(&shown);
    // From the first zoom of 1 the next step is 1.5.
    EXPECT_TRUE(pane.GetSlgQ()->OnCommand(ID_ZOOM_IN));
    EXPECT_EQ(rig.doc.GetGraphSettings().displayScale, 1.5);
    EXPECT_EQ(rig.frame.zoomTexts, (std::vector<double>{1.5}));
    pane.GetSlgQ()->SetWindow(nullptr);
}

// A click on a tab's text shows that page and hides the old one. The page's view becomes the
// frame's command target, and the curve tools popup is switched on.
TEST_F(DownViewTest, ChoosingATabMakesItsViewTheFramesActiveViewWithTheCurveTools) {
    Create();
    sheet->OnLButtonDown(TextCentre(Page(1)));
    EXPECT_TRUE(Page(1)->visible);
    EXPECT_FALSE(Page(0)->visible);
    EXPECT_EQ(pane.GetActiveView(), pane.GetSlgt());
    ASSERT_EQ(rig.frame.targets.size(), 1u);
    EXPECT_EQ(rig.frame.targets.back(), pane.GetSlgt());
    EXPECT_EQ(rig.frame.paneMenus.back(), (std::pair<int, bool>{IDR_CURVE_TOOLS, true}));

    // The page in front again: the frame is told again, nothing is switched.
    window.log.clear();
    // Activating the page already in front makes no show or hide events, but the frame gets the
    // target a second time.
    sheet->ActivateSheet(Page(1));
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(rig.frame.targets.size(), 2u);

    // Losing the activation removes the popup; gaining it changes nothing here.
    pane.OnActivateView(true);
    EXPECT_EQ(rig.frame.paneMenus.back(), (std::pair<int, bool>{IDR_CURVE_TOOLS, true}));
    pane.OnActivateView(false);
    EXPECT_EQ(rig.frame.paneMenus.back(), (std::pair<int, bool>{IDR_CURVE_TOOLS, false}));

    // Without a page the popup goes.
    sheet->ActivateSheet(nullptr);
    EXPECT_EQ(rig.frame.paneMenus.back(), (std::pair<int, bool>{IDR_CURVE_TOOLS, false}));
    EXPECT_EQ(pane.GetActiveView(), pane.GetSlgt());
}

// In the fakes' metric the titles are 42, 54 and 54 pixels wide: text at 9, 62 and 127 of
// the tab area, which begins at 32.
TEST_F(DownViewTest, TabsWidenDownwardsAndHitsFollowTheirMirroredShape) {
    // Each tab is a trapezoid that widens towards the pages. Near the bottom a point can lie in
    // two tabs, and the tab on the right wins there. Points between the narrow tops, past the last
    // tab or over the arrows hit nothing.
    Create();
    struct Case {
        Point p;
        int page; // -1: none
    };
    for (const Case& c : {
             Case{{32 + 30, 4}, 0},
             Case{{32 + 56, 14}, 1}, // the slanted overlap near the pages: the right tab
             Case{{32 + 50, 14}, 0}, // left of the right tab's slant
             Case{{32 + 56, 1}, -1}, // the gap between the tops
             Case{{32 + 150, 8}, 2}, Case{{32 + 250, 8}, -1}, // right of the last tab
             Case{{10, 8}, -1},                               // the tab arrows
         }) {
        SheetWindow* hit = sheet->SheetFromPoint(c.p);
        EXPECT_EQ(hit, c.page < 0 ? nullptr : Page(c.page)) << c.p.x << "," << c.p.y;
    }
    // For text at 62 and 54 wide in a 16-high strip, the top edge runs from 61 to 117 and the
    // bottom edge from 52 to 126.
    EXPECT_EQ(TopTabOutline(62, 54, 16),
              (std::array<Point, 4>{{{61, 0}, {52, 15}, {126, 15}, {117, 0}}}));
}

// There are four fills, and the active tab is filled last, in white and one pixel lower. The grey
// line under the tabs comes before that fill, so the active tab covers it and opens onto the page.
// The active tab's black right edge is the last line drawn.
TEST_F(DownViewTest, DrawingPutsTheActiveTabLastAndOpenTowardsThePage) {
    Create();
    sheet->ActivateSheet(Page(1));
    RecordingDc dc;
    sheet->PaintTabArea(dc);
    const auto& lines = dc.Log();
    std::vector<std::string> fills;
    for (const std::string& l : lines)
        if (l.rfind("FillPolygon", 0) == 0)
            fills.push_back(l);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[1], "FillPolygon (61,0),(52,15),(126,15),(117,0) #D4D0C8 mode=winding");
    EXPECT_EQ(fills[3], "FillPolygon (62,1),(53,16),(126,16),(117,1) #FFFFFF mode=winding");
    EXPECT_EQ(lines.back(), "Line (126,15)-(117,0) pen=solid/1/#000000");
    const auto grey =
        std::find(lines.begin(), lines.end(), "Line (0,15)-(368,15) pen=solid/1/#808080");
    ASSERT_NE(grey, lines.end());
    EXPECT_LT(grey - lines.begin(),
              std::find(lines.begin(), lines.end(), fills[3]) - lines.begin());

    RecordingDc strip(RecordingDc::Screen(400, 16));
    EXPECT_TRUE(sheet->OnEraseBkgnd(strip));
    // At offset 0 only the left arrow is off.
    EXPECT_FALSE(sheet->GetTabScrollBar().IsLeftArrowEnabled());
    EXPECT_TRUE(sheet->GetTabScrollBar().IsRightArrowEnabled());
}

TEST_F(DownViewTest, TheGripMovesTheStripOnlyUpwardsWithinItsHeightUntilRelease) {
    Create();
    RecordingDc dc;
    sheet->OnEraseBkgnd(dc);
    // After the last tab: x = 192 of the tab area, 5 above the strip's lower edge.
    EXPECT_EQ(sheet->GetGripRect(), (Rect{224, 11, 240, 13}));
    EXPECT_EQ(sheet->OnSetCursor({230, 12}), SheetCursor::SizeNS);
    EXPECT_EQ(sheet->OnSetCursor({230, 5}), SheetCursor::Default);

    // Pressing on the grip starts a drag and captures the mouse. Downward moves are refused, and
    // an upward move of 3 lifts the strip to −3. A move of 16, the whole strip height, is refused,
    // leaving −3.
    sheet->OnLButtonDown({230, 12});
    ASSERT_TRUE(sheet->IsGripDragging());
    EXPECT_TRUE(window.strip.captured);
    sheet->OnMouseMove({230, 15}); // downwards: refused
    EXPECT_EQ(window.strip.rect.top, 0);
    sheet->OnMouseMove({230, 9});
    EXPECT_EQ(window.strip.rect.top, -3);
    sheet->OnMouseMove({230, 12 - 16}); // 3 + 16 is the whole height
    EXPECT_EQ(window.strip.rect.top, -3);
    // On release the drag ends, the capture is freed and the strip returns to its full rectangle.
    sheet->OnLButtonUp({230, 9});
    EXPECT_FALSE(sheet->IsGripDragging());
    EXPECT_FALSE(window.strip.captured);
    EXPECT_EQ(window.strip.rect, (Rect{0, 0, 400, 16}));

    // When another window already holds the capture, pressing on the grip does not start a drag.
    window.strip.otherCapture = true;
    sheet->OnLButtonDown({230, 12});
    EXPECT_FALSE(sheet->IsGripDragging());
}

} // namespace
} // namespace kpx
