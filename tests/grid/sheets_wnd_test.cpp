// The sheet-tab strip over fake windows: layout, tabs and hits, the hidden tab, activation,
// tab scrolling, the grip and the drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "grid/sheets_wnd.h"
#include "platform/sys_colors.h"
#include "tests/grid/sheet_test_fakes.h"

namespace kpx {
namespace {

using test::EventLog;
using test::FakeSheet;

// 汇总表 is 36 pixels wide in the fakes' metric, the five-character titles 60, "Sheet" 30.
constexpr char kSummary[] = "汇总表";
constexpr char kLoad[] = "加载详测表";
constexpr char kUnload[] = "卸载详测表";
constexpr char kAnchor[] = "锚桩汇总表";
constexpr char kRaw[] = "原始记录表";
constexpr char kChanges[] = "修改记录表";

class SheetsWndTest : public ::testing::Test {
protected:
    void Create(std::initializer_list<const char*> titles, int width = 400) {
        parent.client = {0, 0, width, 300};
        for (const char* t : titles) {
            parent.Add(t, &log);
        }
        ASSERT_TRUE(strip.Create(&parent, &window, GetSysColor(COLOR_BTNFACE)));
        strip.SetListener(&listener);
        strip.SetExtendedDisplay([this] { return extended; });
        strip.RecalcLayout(&parent);
    }
    FakeSheet* Sheet(int i) { return parent.sheets[static_cast<std::size_t>(i)].get(); }
    // The middle of a tab's text, in window coordinates.
    Point TextCentre(SheetWindow* sheet) {
        const Rect r = strip.GetTabRect(sheet);
        return {(r.left + 13 + r.right - 6) / 2, 8};
    }
    std::vector<std::string> TextsDrawn() {
        RecordingDc dc;
        strip.PaintTabArea(dc);
        std::vector<std::string> texts;
        for (const std::string& line : dc.Log()) {
            const auto q = line.find('"');
            if (line.rfind("Text", 0) == 0 && q != std::string::npos) {
                texts.push_back(line.substr(q + 1, line.find('"', q + 1) - q - 1));
            }
        }
        return texts;
    }

    EventLog log;
    test::FakeParent parent;
    test::FakeStripWindow window;
    test::FakeListener listener{&log};
    CSheetsWnd strip;
    bool extended = false;
};

TEST_F(SheetsWndTest, CreationDocksAStripAsHighAsAThumbWithArrowsAndTabFont) {
    Create({kSummary});
    EXPECT_EQ(window.rect, (Rect{0, 284, 400, 300}));
    EXPECT_EQ(strip.GetTabScrollBar().GetWindowRect(), (Rect{0, 0, 32, 16}));
    EXPECT_EQ(strip.GetTabsRect(), (Rect{32, 0, 400, 16}));
    EXPECT_EQ(strip.GetTabFont().height, -12);
    EXPECT_EQ(strip.GetTabFont().weight, FW_LIGHT);
    EXPECT_EQ(strip.GetTabFont().faceName, "宋体");
    EXPECT_EQ(strip.GetTabColour(), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(strip.Create(nullptr, &window, 0));
    EXPECT_FALSE(strip.Create(&parent, nullptr, 0));
}

TEST_F(SheetsWndTest, ResizingTheParentMovesTheStripAndEverySheetShownOrNot) {
    Create({kSummary, kLoad, kUnload});
    strip.ActivateSheet(Sheet(1));
    parent.client = {0, 0, 300, 200};
    strip.OnParentSize();
    EXPECT_EQ(window.rect, (Rect{0, 184, 300, 200}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sheet(i)->rect, (Rect{0, 0, 300, 184})) << i;
    }
    EXPECT_EQ(strip.GetTabsRect().right, 300);
}

TEST_F(SheetsWndTest, TabsFollowCreationOrderAndHitsFindTheTabUnderThePoint) {
    Create({kSummary, kLoad, kUnload, kAnchor});
    // Text starts at 9, 56, 127, 198 in the tab area, which begins at 32.
    const Rect expected[] = {
        {28, 0, 83, 16}, {75, 0, 154, 16}, {146, 0, 225, 16}, {217, 0, 296, 16}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strip.GetTabRect(Sheet(i)), expected[i]) << i;
        EXPECT_EQ(strip.SheetFromPoint(TextCentre(Sheet(i))), Sheet(i)) << i;
    }
    struct Case {
        Point p;
        SheetWindow* sheet;
    } cases[] = {
        {{80, 1}, Sheet(1)},  // the upper slanted overlap of tabs 0 and 1
        {{78, 14}, Sheet(0)}, // low down, still the first tab's narrow bottom
        {{83, 14}, nullptr},  // the gap below the crossing
        {{10, 8}, nullptr},   // over the tab scroll bar
        {{350, 8}, nullptr},  // right of the last tab
        {{60, 16}, nullptr},  // below the strip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strip.SheetFromPoint(c.p), c.sheet) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(strip.GetTabRect(nullptr), Rect{});
    EXPECT_EQ(strip.GetTotalTabsWidth(), 47 + 3 * 71);
}

TEST_F(SheetsWndTest, ASheetWithoutTextGetsTheTabSheet) {
    Create({""});
    EXPECT_EQ(strip.GetSheetTitle(Sheet(0)), "Sheet");
    EXPECT_EQ(strip.GetTabRect(Sheet(0)).Width(), 30 + 19);
    EXPECT_EQ(TextsDrawn(), std::vector<std::string>({"Sheet"}));
}

TEST_F(SheetsWndTest, HiddenTabTakesNoRoomAndTheTabsAfterItStillWork) {
    Create({kSummary, kChanges, kRaw});
    extended = false;
    const Rect raw = strip.GetTabRect(Sheet(2));
    EXPECT_EQ(raw, (Rect{75, 0, 154, 16})); // right after 汇总表
    EXPECT_EQ(strip.SheetFromPoint(TextCentre(Sheet(2))), Sheet(2));
    EXPECT_EQ(strip.GetTabRect(Sheet(1)), Rect{});
    EXPECT_EQ(TextsDrawn(), std::vector<std::string>({kSummary, kRaw}));
    EXPECT_EQ(strip.GetTotalTabsWidth(), 47 + 71);

    // No tab to scroll to; the offset stays.
    strip.EnsureTabVisible(Sheet(1));
    EXPECT_EQ(strip.GetTabOffset(), 0);

    // Switched on and repainted, it shows in its place and pushes the next one on.
    extended = true;
    EXPECT_EQ(TextsDrawn(), std::vector<std::string>({kSummary, kChanges, kRaw}));
    EXPECT_EQ(strip.SheetFromPoint(TextCentre(Sheet(1))), Sheet(1));
    EXPECT_EQ(strip.GetTabRect(Sheet(2)).left, raw.left + 71);
}

TEST_F(SheetsWndTest, ClicksWhereTheHiddenLastTabWouldBeSelectNothing) {
    Create({kSummary, kRaw, kChanges});
    const Point where{32 + 127 + 30, 8}; // its text would start at 127
    EXPECT_EQ(strip.SheetFromPoint(where), nullptr);
    strip.OnLButtonDown(where);
    EXPECT_TRUE(log.empty());
    extended = true;
    EXPECT_EQ(strip.SheetFromPoint(where), Sheet(2));
}

TEST_F(SheetsWndTest, ActivationNotifiesAroundTheSwitchAndHidesOnlyAShownSheet) {
    Create({kSummary, kLoad});
    strip.ActivateSheet(Sheet(0)); // nothing shown yet: nothing to hide
    EXPECT_EQ(log, EventLog({"changing - 汇总表", "show 汇总表", "changed 汇总表"}));
    log.clear();

    strip.OnLButtonDown(TextCentre(Sheet(1)));
    EXPECT_EQ(log, EventLog({"changing 汇总表 加载详测表", "show 加载详测表", "hide 汇总表",
                             "changed 加载详测表"}));
    EXPECT_EQ(strip.GetActiveSheet(), Sheet(1));
    EXPECT_TRUE(window.focused);
    log.clear();

    const int invalidations = window.invalidations;
    strip.ActivateSheet(Sheet(1)); // already active
    strip.ActivateSheet(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(window.invalidations, invalidations);
}

TEST_F(SheetsWndTest, ArrowKeysScrollTheTabsBySixteenWithinTheirWidth) {
    Create({kLoad, kLoad, kLoad, kLoad, kLoad, kLoad}, 200); // 6 x 71 = 426
    for (int i = 0; i < 40; ++i) {
        strip.OnKeyDown(VK_LEFT);
        EXPECT_EQ(strip.GetTabOffset(), 0);
    }
    int presses = 0;
    for (; presses < 40; ++presses) {
        const int before = strip.GetTabOffset();
        strip.OnKeyDown(VK_RIGHT);
        if (strip.GetTabOffset() == before) {
            break;
        }
        EXPECT_EQ(strip.GetTabOffset(), before - 16);
    }
    EXPECT_EQ(presses, 26);
    EXPECT_EQ(strip.GetTabOffset(), -416);

    // The tab arrows do the same; a held capture stops the keys.
    strip.OnTabArrowDown({4, 8});
    EXPECT_EQ(strip.GetTabOffset(), -400);
    strip.OnTabArrowRepeat({4, 8});
    strip.OnTabArrowRepeat({20, 8}); // moved off the pressed arrow
    strip.OnTabArrowUp();
    EXPECT_EQ(strip.GetTabOffset(), -384);
    window.otherCapture = true;
    strip.OnKeyDown(VK_LEFT);
    EXPECT_EQ(strip.GetTabOffset(), -384);
}

TEST_F(SheetsWndTest, ActivatingATabScrollsItIntoView) {
    Create({kLoad, kLoad, kLoad, kLoad, kLoad, kLoad}, 200);
    strip.ActivateSheet(Sheet(5));
    // Its rectangle at offset 0 ends at 462; it must end at 196 or before.
    EXPECT_EQ(strip.GetTabOffset(), -272);
    EXPECT_LE(strip.GetTabRect(Sheet(5)).right + 4, 200);
    strip.ActivateSheet(Sheet(0));
    EXPECT_EQ(strip.GetTabOffset(), 0);
    // Activating the active sheet again only scrolls its tab into view.
    strip.OnKeyDown(VK_RIGHT);
    strip.OnKeyDown(VK_RIGHT);
    log.clear();
    strip.ActivateSheet(Sheet(0));
    EXPECT_EQ(strip.GetTabOffset(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SheetsWndTest, ATabWiderThanTheStripStillEndsTheScrolling) {
    Create({"加载详测表加载详测表加载详测表加载详测表加载详测表加载详测表", kLoad}, 200);
    strip.ActivateSheet(Sheet(0));
    strip.ActivateSheet(Sheet(1));
    EXPECT_LE(strip.GetTabOffset(), 0);
    EXPECT_LT(-strip.GetTabOffset(), strip.GetTotalTabsWidth());
}

// The tabs fitted to their area: all from the first when they fit, else the active one in view
// and no room after the last tab that a step back could fill with earlier tabs.
void ExpectFitted(CSheetsWnd& strip, const test::FakeParent& parent) {
    const Rect area = strip.GetTabsRect();
    const auto inView = [&](SheetWindow* s) {
        const Rect tab = strip.GetTabRect(s);
        return tab.left + 4 >= area.left && tab.right + 4 <= area.right;
    };
    if (strip.GetTotalTabsWidth() + 8 <= area.Width()) {
        EXPECT_EQ(strip.GetTabOffset(), 0);
        for (const auto& sheet : parent.sheets) {
            EXPECT_TRUE(inView(sheet.get())) << sheet->title;
        }
    }
    if (SheetWindow* active = strip.GetActiveSheet()) {
        EXPECT_TRUE(inView(active)) << strip.GetTabOffset();
    }
    if (strip.GetTabOffset() < 0) {
        const Rect last = strip.GetTabRect(parent.sheets.back().get());
        EXPECT_GT(last.right + 4 + 16, area.right) << strip.GetTabOffset();
    }
}

struct FitCase {
    int active; // 4 is the raw table, added after the fixed ones
    int width;  // of the parent when it gets its size
    int offset;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << "tab " << c.active << " at width " << c.width;
}

class SheetsWndFitTest : public SheetsWndTest, public ::testing::WithParamInterface<FitCase> {};

// Made narrow, the raw table added and activated, then widened.
TEST_P(SheetsWndFitTest, ANarrowStripWidenedAfterAnActivationFitsItsTabsAgain) {
    const FitCase c = GetParam();
    Create({kSummary, kLoad, kUnload, kAnchor}, 60);
    strip.ActivateSheet(Sheet(0));
    parent.Add(kRaw, &log);
    strip.OnParentChildrenChanged();
    strip.ActivateSheet(Sheet(c.active));
    ASSERT_LT(strip.GetTabOffset(), 0);

    parent.client = {0, 0, c.width, 300};
    strip.OnParentSize();
    EXPECT_EQ(strip.GetTabOffset(), c.offset);
    ExpectFitted(strip, parent);
}

INSTANTIATE_TEST_SUITE_P(Widths, SheetsWndFitTest,
                         ::testing::Values(FitCase{4, 400, 0},    // 331 pixels of tabs in 368
                                           FitCase{4, 250, -128}, // the last tab at the right end
                                           FitCase{2, 250, -112}, // the active tab stays in view
                                           FitCase{4, 120, -256}  // no room for one more tab
                                           ));

class SheetsWndShowTest : public SheetsWndTest, public ::testing::WithParamInterface<FitCase> {};

// Until the window is shown its size is provisional: no scrolling for it.
TEST_P(SheetsWndShowTest, ATabActivatedBeforeTheStripIsShownIsBroughtIntoViewByTheShow) {
    const FitCase c = GetParam();
    window.shown = false;
    Create({kSummary, kLoad, kUnload, kAnchor, kRaw}, 60);
    strip.ActivateSheet(Sheet(0));
    strip.ActivateSheet(Sheet(c.active));
    EXPECT_EQ(strip.GetTabOffset(), 0);

    parent.client = {0, 0, c.width, 300};
    strip.OnParentSize();
    window.shown = true;
    strip.OnShowWindow(true);
    EXPECT_EQ(strip.GetTabOffset(), c.offset);
    ExpectFitted(strip, parent);
}

INSTANTIATE_TEST_SUITE_P(Widths, SheetsWndShowTest,
                         ::testing::Values(FitCase{2, 250, 0}, // tabs from the first
                                           FitCase{4, 250, -128}));

TEST_F(SheetsWndTest, TabsTakenAwayLeaveNoRoomAfterTheLastTab) {
    Create({kLoad, kLoad, kLoad, kLoad, kLoad, kLoad}, 200);
    strip.ActivateSheet(Sheet(5));
    strip.ActivateSheet(Sheet(3));
    ASSERT_EQ(strip.GetTabOffset(), -208);
    parent.sheets.resize(4);
    strip.OnParentChildrenChanged();
    EXPECT_EQ(strip.GetTabOffset(), -128); // 284 pixels of tabs in 168
    ExpectFitted(strip, parent);
    // Every tab left of the area, none active: back to the first.
    parent.sheets.resize(1);
    strip.OnParentChildrenChanged();
    EXPECT_EQ(strip.GetTabOffset(), 0);
}

TEST_F(SheetsWndTest, FirstKeyActivatesTheNextMatchingSheetWrappingOnce) {
    Create({"Alpha", "beta", "Apple", kLoad, kChanges});
    strip.ActivateSheet(Sheet(0));
    struct Step {
        const char* key;
        int active;
    } steps[] = {{"a", 2}, {"A", 0}, {"B", 1}, {"加", 3}, {"z", 3}, {"修", 3}};
    for (const Step& s : steps) {
        strip.ActivateSheetByChar(s.key);
        EXPECT_EQ(strip.GetActiveSheet(), Sheet(s.active)) << s.key;
    }
    EXPECT_TRUE(strip.MatchSheetKey("abc", "Axe"));
    EXPECT_FALSE(strip.MatchSheetKey("汇总表", "加载"));
}

TEST_F(SheetsWndTest, GripDragMovesTheStripDownWithinItsHeightUntilRelease) {
    Create({kSummary, kLoad, kUnload, kAnchor});
    RecordingDc dc;
    strip.OnEraseBkgnd(dc);
    // After the last tab: x = 269 in the tab area.
    EXPECT_EQ(strip.GetGripRect(), (Rect{301, 1, 317, 3}));
    EXPECT_EQ(strip.OnSetCursor({305, 2}), SheetCursor::SizeNS);
    EXPECT_EQ(strip.OnSetCursor({305, 5}), SheetCursor::Default);

    strip.OnLButtonDown({305, 2});
    ASSERT_TRUE(strip.IsGripDragging());
    EXPECT_TRUE(window.captured);
    strip.OnMouseMove({305, 5});
    EXPECT_EQ(window.rect.top, 287);
    strip.OnMouseMove({305, 2 + 14}); // 3 + 14 is beyond the height
    EXPECT_EQ(window.rect.top, 287);
    strip.OnMouseMove({305, 0}); // back up by 2: displacement 1
    EXPECT_EQ(window.rect.top, 285);
    strip.OnLButtonUp({305, 0});
    EXPECT_FALSE(strip.IsGripDragging());
    EXPECT_FALSE(window.captured);
    EXPECT_EQ(window.rect, (Rect{0, 284, 400, 300}));

    window.otherCapture = true;
    strip.OnLButtonDown({305, 2});
    EXPECT_FALSE(strip.IsGripDragging());
}

TEST_F(SheetsWndTest, DrawingPutsTheActiveTabLastAndOpenTowardsTheSheet) {
    Create({kSummary, kLoad, kUnload});
    strip.ActivateSheet(Sheet(1));
    RecordingDc dc;
    strip.PaintTabArea(dc);
    const auto& lines = dc.Log();
    std::vector<std::string> fills;
    for (const std::string& l : lines) {
        if (l.rfind("FillPolygon", 0) == 0) {
            fills.push_back(l);
        }
    }
    ASSERT_EQ(fills.size(), 4u);
    // Text of the active tab at 56: its region, filled with the window colour, last.
    EXPECT_EQ(fills[1], "FillPolygon (46,0),(55,15),(117,15),(126,0) #D4D0C8 mode=winding");
    EXPECT_EQ(fills[3], "FillPolygon (47,0),(56,15),(117,15),(126,0) #FFFFFF mode=winding");
    // The last strokes: the active title in the window text colour, then its right slant.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("Text (56,2) \"加载详测表\"", 0), 0u)
        << lines[lines.size() - 2];
    EXPECT_NE(lines[lines.size() - 2].find("color=#000000"), std::string::npos);
    EXPECT_EQ(lines.back(), "Line (117,15)-(126,0) pen=solid/1/#000000");
    // The grey line along the top edge comes before the active tab.
    const auto grey =
        std::find(lines.begin(), lines.end(), "Line (0,0)-(400,0) pen=solid/1/#808080");
    ASSERT_NE(grey, lines.end());
    EXPECT_LT(grey - lines.begin(),
              std::find(lines.begin(), lines.end(), fills[3]) - lines.begin());
}

TEST_F(SheetsWndTest, EraseFillsAroundTheTabsAndDrawsTheArrowButtons) {
    Create({kSummary});
    RecordingDc dc(RecordingDc::Screen(400, 16));
    dc.EnableCanvas(RGB(1, 2, 3));
    EXPECT_TRUE(strip.OnEraseBkgnd(dc));
    // The arrows are raised buttons with black triangles; the tabs were copied in.
    EXPECT_EQ(dc.Pixel(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(dc.Pixel(6, 8), RGB(0, 0, 0));
    EXPECT_EQ(dc.Pixel(25, 8), RGB(0, 0, 0));
    const auto& lines = dc.Log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BitBlt [32,0,400,16) from (0,0)"),
              lines.end());
}

TEST_F(SheetsWndTest, AStripWithoutWidthOrHeightDoesNothingHarmful) {
    parent.client = {0, 0, 0, 0};
    Create({kSummary, kLoad}, 0);
    parent.client = {0, 0, 0, 0};
    strip.OnParentSize();
    RecordingDc dc;
    strip.OnEraseBkgnd(dc);
    strip.ActivateSheet(Sheet(1));
    strip.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(strip.SheetFromPoint({0, 0}), nullptr);
    EXPECT_LE(strip.GetTabOffset(), 0);
}

} // namespace
} // namespace kpx
