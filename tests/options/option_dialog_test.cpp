// The options dialog without a window: thumbnail, caption bar, start groups, Preview, OK and
// Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "options/caption_bar.h"
#include "options/dialog_units.h"
#include "options/option_dialog.h"
#include "options/preview_thumbnail.h"
#include "platform/prompt.h"
#include "platform/recording_dc.h"
#include "platform/sys_colors.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tests/options/option_rig.h"

namespace kpx {
namespace {

using test::RecordingFrame;
using test::RecordingView;

// The pen text the recording DC logs for a one-pixel solid black pen; the thumbnail's ink lines
// end with it, so expected lines are built by appending it.
const std::string kInk = "pen=solid/1/#000000";

// The 400 x 400 screen is larger than the default 200 x 300 area, which every expected coordinate
// in the thumbnail tests below assumes.
std::vector<std::string> DrawThumbnail(const PAGE_SETUP& setup, const PRINT_OPTIONS& options,
                                       Rect area = {0, 0, 200, 300}) {
    RecordingDc dc(RecordingDc::Screen(400, 400));
    DrawPagePreview(dc, area, setup, options);
    return dc.Log();
}

int CountPrefix(const std::vector<std::string>& log, const std::string& prefix) {
    // A line counts when rfind(prefix, 0) returns 0, which only happens when the prefix sits at
    // the very start, so this is a starts-with test.
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind(prefix, 0) == 0;
    }));
}

// Whole-line match: an expected line must include its pen or brush suffix.
bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Lines across the text block [55,165) of an A4 portrait page in a 200 x 300 area.
int RowLines(const std::vector<std::string>& log) {
    // A line counts only if it starts at x 55 and reaches x 165 at any y, so the short dividers
    // and icon axes inside the block never count.
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("Line (55,", 0) == 0 && l.find("-(165,") != std::string::npos;
    }));
}

// The axes' corner of each curve icon: the "Line (x,bottom)-(x,top)" that starts it.
std::vector<std::string> IconAxes(const std::vector<std::string>& log) {
    std::vector<std::string> axes;
    // Testing i + 1 < size rather than i < size - 1 keeps an empty log from wrapping the unsigned
    // bound.
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i + 1].rfind("Line ", 0) == 0 && log[i].rfind("Line ", 0) == 0) {
            // The vertical axis is followed by the horizontal one from the same top-left.
            int x1, y1, x2, y2, x3, y3, x4, y4;
            // Both sscanf calls must fill all four numbers; the first line must be vertical and
            // drawn upward, and the second must start at its top end and run right.
            if (std::sscanf(log[i].c_str(), "Line (%d,%d)-(%d,%d)", &x1, &y1, &x2, &y2) == 4 &&
                std::sscanf(log[i + 1].c_str(), "Line (%d,%d)-(%d,%d)", &x3, &y3, &x4, &y4) == 4 &&
                x1 == x2 && y1 > y2 && x3 == x2 && y3 == y2 && y4 == y3 && x4 > x3) {
                // Each entry is "x,y WxH" for the icon's top-left corner. For example, "61,93
                // 42x64" comes from a line (61,157)-(61,93) followed by (61,93)-(103,93).
                axes.push_back(std::to_string(x2) + "," + std::to_string(y2) + " " +
                               std::to_string(x4 - x2) + "x" + std::to_string(y1 - y2));
            }
        }
    }
    return axes;
}

// Margins of half the paper leave an empty text block, and margins of the whole paper a negative
// one; either way no drawing may leave the frame.
TEST(PagePreview, MarginsAsLargeAsThePaperDrawNothingOutsideTheFrame) {
    PAGE_SETUP setup;
    setup.paperWidth = setup.paperHeight = 500;
    for (const int margin : {250, 500}) {
        SCOPED_TRACE(margin);
        setup.marginLeft = setup.marginRight = setup.marginTop = setup.marginBottom = margin;
        RecordingDc dc(RecordingDc::Screen(400, 400));
        // Every pixel outside the frame that is not RGB(1,2,3) afterwards is counted as drawn, so
        // the marker colour must not be one the thumbnail itself uses.
        dc.EnableCanvas(RGB(1, 2, 3));
        DrawPagePreview(dc, {0, 0, 200, 300}, setup, PRINT_OPTIONS{});
        // The same rectangle the default thumbnail logs as its Edge.
        const Rect frame{30, 20, 190, 294};
        int outside = 0;
        // The scan covers the whole 400 x 400 screen, not only the 200 x 300 area, so strokes
        // beyond the area are caught too.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if (!frame.PtInRect({x, y}) && dc.Pixel(x, y) != RGB(1, 2, 3))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST(PagePreview, DefaultPortraitPageInOrder) {
    const std::vector<std::string> log = DrawThumbnail(PAGE_SETUP{}, PRINT_OPTIONS{});
    // Frame, grey ground, shadow, paper, text block.
    EXPECT_EQ(log.at(0).rfind("Edge [30,20,190,294)", 0), 0u) << log.at(0);
    // The grey ground is the frame inset by 2 on each side.
    EXPECT_EQ(log.at(1).rfind("Fill [32,22,188,292) #808080", 0), 0u) << log.at(1);
    // The shadow is the paper rectangle shifted 4 right and 4 down: paper [38,55,182,259), shadow
    // [42,59,186,263); it is filled first so the paper covers all but its offset edge.
    EXPECT_EQ(log.at(2), "Fill [42,59,186,263) #404040");
    EXPECT_EQ(log.at(3), "Fill [38,55,182,259) #FFFFFF");
    // The text block is an outline with a null brush, so the white paper shows through it.
    EXPECT_EQ(log.at(4), "Rectangle [55,72,165,249) " + kInk + " brush=null");
    // Simple summary on: four row lines, the title divider, two head dividers, 12 columns.
    EXPECT_EQ(RowLines(log), 4);
    EXPECT_TRUE(Has(log, "Line (128,72)-(128,75) " + kInk));
    EXPECT_TRUE(Has(log, "Line (91,75)-(91,78) " + kInk));
    // Icons: Q-s two axes and a line, s-lgt two axes and four, s-lgQ two axes (and curves).
    EXPECT_EQ(CountPrefix(log, "Line ") - RowLines(log), 1 + 2 + 12 + 3 + 6 + 2);
    // The curves are polylines, two in all across the three icons.
    EXPECT_EQ(CountPrefix(log, "Polyline "), 2);
    // Layout 3 on a tall area: Q-s upper left, s-lgt upper right, s-lgQ lower left.
    EXPECT_EQ(IconAxes(log),
              (std::vector<std::string>{"61,93 42x64", "116,93 42x64", "61,175 42x64"}));
    // Page number at the bottom right, no header or footer.
    EXPECT_EQ(log.back(), "Fill [161,253,164,256) #000000");
}

struct ThumbCase {
    // Used as the instance name by the generator below, so it must be unique and valid in a test
    // name.
    const char* name;
    // A captureless lambda converts to this plain function pointer; it edits the default records
    // before drawing.
    void (*set)(PAGE_SETUP&, PRINT_OPTIONS&);
    int rowLines;
    std::vector<std::string> icons;
    std::string lastFill; // the page-number square, or the paper when there is none
};

class PagePreviewCases : public ::testing::TestWithParam<ThumbCase> {};

// Each case starts from default-constructed records, so a case names only what it changes.
TEST_P(PagePreviewCases, Draws) {
    PAGE_SETUP setup;
    PRINT_OPTIONS options;
    GetParam().set(setup, options);
    const std::vector<std::string> log = DrawThumbnail(setup, options);
    EXPECT_EQ(RowLines(log), GetParam().rowLines);
    EXPECT_EQ(IconAxes(log), GetParam().icons);
    // Only the last Fill is kept, so when no page number is drawn the paper (or the grey ground,
    // when there is no paper) is what remains.
    std::string lastFill;
    for (const std::string& line : log) {
        if (line.rfind("Fill ", 0) == 0) {
            lastFill = line;
        }
    }
    EXPECT_EQ(lastFill, GetParam().lastFill);
}

// In SquareIcons the 64-pixel height drops to 42 and the top moves from 93 to 104, keeping the
// icon centred: (64 - 42) / 2 = 11. ZeroWidth and NegativeHeight end at the grey ground with no
// row lines, so no paper is drawn.
INSTANTIATE_TEST_SUITE_P(
    Options, PagePreviewCases,
    ::testing::Values(ThumbCase{"NoSimpleSummary",
                                [](PAGE_SETUP&, PRINT_OPTIONS& o) { o.simpleSummary = 0; },
                                2,
                                // Icons two rows higher up.
                                {"61,88 42x64", "116,88 42x64", "61,174 42x64"},
                                "Fill [161,253,164,256) #000000"},
                      ThumbCase{"NoPageNumber",
                                [](PAGE_SETUP& s, PRINT_OPTIONS&) { s.pageNumberMode = 1; },
                                4,
                                {"61,93 42x64", "116,93 42x64", "61,175 42x64"},
                                "Fill [38,55,182,259) #FFFFFF"},
                      ThumbCase{"TopCentreNumber",
                                [](PAGE_SETUP& s, PRINT_OPTIONS&) { s.pageNumberPosition = 5; },
                                4,
                                {"61,93 42x64", "116,93 42x64", "61,175 42x64"},
                                "Fill [108,65,111,68) #000000"},
                      ThumbCase{"PositionNoControlShows",
                                [](PAGE_SETUP& s, PRINT_OPTIONS&) { s.pageNumberPosition = 9; },
                                4,
                                {"61,93 42x64", "116,93 42x64", "61,175 42x64"},
                                "Fill [38,55,182,259) #FFFFFF"},
                      ThumbCase{"SquareIcons",
                                [](PAGE_SETUP&, PRINT_OPTIONS& o) { o.curveAspect = 1; },
                                4,
                                {"61,104 42x42", "116,104 42x42", "61,186 42x42"},
                                "Fill [161,253,164,256) #000000"},
                      ThumbCase{"LayoutOneTall",
                                [](PAGE_SETUP&, PRINT_OPTIONS& o) { o.curveLayout = 1; },
                                4,
                                {"88,92 44x66", "88,174 44x66"},
                                "Fill [161,253,164,256) #000000"},
                      ThumbCase{"LayoutOther",
                                [](PAGE_SETUP&, PRINT_OPTIONS& o) { o.curveLayout = 7; },
                                4,
                                {},
                                "Fill [161,253,164,256) #000000"},
                      ThumbCase{"ZeroWidth",
                                [](PAGE_SETUP& s, PRINT_OPTIONS&) { s.paperWidth = 0; },
                                0,
                                {},
                                "Fill [32,22,188,292) #808080"},
                      ThumbCase{"NegativeHeight",
                                [](PAGE_SETUP& s, PRINT_OPTIONS&) { s.paperHeight = -5; },
                                0,
                                {},
                                "Fill [32,22,188,292) #808080"}),
    [](const auto& info) { return std::string(info.param.name); });

// The paper is wider than it is tall, unlike the tall 200 x 300 area.
TEST(PagePreview, LandscapeLayoutOnePutsIconsSideBySide) {
    PAGE_SETUP setup;
    setup.paperWidth = 2970;
    setup.paperHeight = 2100;
    PRINT_OPTIONS options;
    options.curveLayout = 1;
    const std::vector<std::string> axes = IconAxes(DrawThumbnail(setup, options));
    ASSERT_EQ(axes.size(), 2u);
    // Same top, the second to the right of the first.
    EXPECT_EQ(axes[0].substr(axes[0].find(',')), axes[1].substr(axes[1].find(',')));
    EXPECT_LT(std::stoi(axes[0]), std::stoi(axes[1]));
}

TEST(PagePreview, HeaderAndFooterLines) {
    PAGE_SETUP setup;
    setup.printHeader = 1;
    setup.printFooter = 1;
    const std::vector<std::string> log = DrawThumbnail(setup, PRINT_OPTIONS{});
    EXPECT_TRUE(Has(log, "Line (55,69)-(165,69) " + kInk));
    EXPECT_TRUE(Has(log, "Line (55,251)-(165,251) " + kInk));
}

TEST(PagePreview, QuarterEllipseRunsFromBottomRightToTopLeft) {
    RecordingDc dc;
    DrawCurveIcon(dc, {0, 0, 112, 116}, CurveIcon::SlgQ, 1);
    // Cell less 6 and 8: [6,8,106,108), a 100 x 100 icon centred at (56,58).
    const std::vector<std::string>& log = dc.Log();
    // Three entries: the two axes and the single polyline of the quarter ellipse.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Line (6,108)-(6,8) " + std::string("pen=solid/1/#000000"));
    // Bulging toward the top right: the middle point lies beyond the diagonal.
    EXPECT_EQ(log[2].rfind("Polyline (106,108),(106,98),", 0), 0u) << log[2];
    // The diagonal from (106,108) to (6,8) is y = x + 2, passing x 77 at y 79; the point (77,37)
    // lies 42 higher, toward the top right.
    EXPECT_NE(log[2].find(",(77,37),"), std::string::npos) << log[2];
    EXPECT_NE(log[2].find(",(16,8),(6,8) pen="), std::string::npos) << log[2];
}

TEST(CaptionBar, StripsRunFromShadowToFace) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Strip 0 is the pure shadow colour.
    EXPECT_EQ(CaptionStripColor(0, shadow, face), shadow);
    // Each channel moves 127/128 of the way with integer division, so the last strip stops one
    // step short of the face colour.
    const auto part = [](int s, int f) { return s + (f - s) * 127 / 128; };
    EXPECT_EQ(CaptionStripColor(127, shadow, face), RGB(part(GetRValue(shadow), GetRValue(face)),
                                                        part(GetGValue(shadow), GetGValue(face)),
                                                        part(GetBValue(shadow), GetBValue(face))));
    // The strips tile the bar: each starts where the one before ends.
    const int width = 445;
    EXPECT_EQ(CaptionStripRect(0, width, 20).left, 0);
    for (int j = 1; j < kCaptionStrips; ++j) {
        EXPECT_EQ(CaptionStripRect(j, width, 20).left, CaptionStripRect(j - 1, width, 20).right);
    }
    EXPECT_EQ(CaptionStripRect(127, width, 20).right, width);
}

TEST(CaptionBar, DrawnOffScreenWithTextInward) {
    RecordingDc dc(RecordingDc::Screen(600, 400));
    dc.EnableCanvas();
    // The bar spans the page area's width, from the tree's top down to 5 pixels above the page
    // area.
    const Rect bar = CaptionBarRect(kTreeRect, kPageAreaRect);
    EXPECT_EQ(
        bar, (Rect{kPageAreaRect.left, kTreeRect.top, kPageAreaRect.right, kPageAreaRect.top - 5}));
    DrawCaptionBar(dc, bar, "页边距", COptionDialog::DialogFont());
    // One BitBlt is the only logged call: the gradient and text are composed off-screen and copied
    // in a single blit.
    ASSERT_EQ(dc.Log().size(), 1u);
    EXPECT_EQ(dc.Log()[0].rfind("BitBlt ", 0), 0u);
    // The bottom-left pixel lies in strip 0, so it must be the shadow colour.
    EXPECT_EQ(dc.Pixel(bar.left, bar.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
    const LogFont font = CaptionFont(COptionDialog::DialogFont());
    // A negative LOGFONT height gives the character height in pixels; weight 700 is bold.
    EXPECT_EQ(font.height, -18);
    EXPECT_EQ(font.weight, 700);
}

// A window that records what the dialog asks of it.
class FakeWindow : public OptionDialogWindow {
public:
    explicit FakeWindow(COptionDialog& dialog) : m_dialog(dialog) {}
    void CreatePages() override { calls.push_back("pages"); }
    void InsertTreeItems() override { calls.push_back("tree"); }
    void PlacePages() override { calls.push_back("place"); }
    // This mimics a tree control: OnSelChanging gets the old item (kNoItem on the first call)
    // before the selection moves, then OnSelChanged gets the new one, so the dialog hides before
    // it shows.
    void SelectItem(OptionItemId item, bool expand) override {
        calls.push_back(std::string("select ") + std::string(kOptionTree[item].text) +
                        (expand ? " expanded" : ""));
        m_dialog.OnSelChanging(selected);
        selected = item;
        m_dialog.OnSelChanged(item);
    }
    void ShowPage(OptionPageId page, bool show) override { shown[page] = show; }
    void EnablePreview(bool enable) override { preview = enable; }
    void RedrawCaption() override { ++captions; }
    // Lets a test make the focused box refuse its text, as a page setup box does with a bad
    // number.
    bool CommitFocusedBox() override { return commitAccepts; }
    void EndDialog(int r) override { result = r; }

    std::vector<std::string> calls;
    OptionItemId selected = kNoItem;
    bool shown[kOptionPageCount] = {};
    bool preview = false;
    int captions = 0;
    bool commitAccepts = true;
    // Stays 0 until EndDialog is called, so 0 means the dialog is still open.
    int result = 0;

private:
    COptionDialog& m_dialog;
};

class OptionDialogLogic : public ::testing::Test {
protected:
    OptionDialogLogic() {
        // Attaching the recording view lets the document's update hints be checked.
        doc.AddView(&view);
        OptionDialogServices services;
        services.document = &doc;
        services.frame = &frame;
        // Counts calls so tests can tell whether Preview redrew the curve page.
        services.redrawCurvePage = [this] { ++redraws; };
        dialog = std::make_unique<COptionDialog>(std::move(services));
        // The window holds a reference to the dialog, so it is made after it, and SetWindow must
        // come before OnInitDialog.
        window = std::make_unique<FakeWindow>(*dialog);
        dialog->SetWindow(window.get());
    }
    void Open(int group) {
        // The start group must be set before OnInitDialog reads it.
        dialog->m_nStartPage = group;
        dialog->OnInitDialog();
    }

    test::SavedExtendedDisplay savedSwitch;
    CTarnDoc doc;
    RecordingView view;
    RecordingFrame frame;
    int redraws = 0;
    std::unique_ptr<COptionDialog> dialog;
    std::unique_ptr<FakeWindow> window;
};

TEST_F(OptionDialogLogic, StartGroupsSelectTheirItem) {
    const struct {
        int group;
        std::string call;
        OptionPageId page;
    } cases[] = {
        {0, "select 常规", kPageGeneral},           {1, "select 图形样式 expanded", kPageRoot},
        {2, "select 页面设置 expanded", kPageRoot}, {3, "select 打印选项 expanded", kPageRoot},
        {9, "select 常规", kPageGeneral},
    };
    for (const auto& c : cases) {
        OptionDialogServices services;
        // Default services with no document suffice, since only the window calls are checked.
        COptionDialog d(services);
        FakeWindow w(d);
        d.SetWindow(&w);
        d.m_nStartPage = c.group;
        d.OnInitDialog();
        // Pages are created, the tree filled and the pages placed before anything is selected;
        // group 9, out of range, falls back to the same item as group 0.
        EXPECT_EQ(w.calls, (std::vector<std::string>{"pages", "tree", "place", c.call})) << c.group;
        EXPECT_TRUE(w.shown[c.page]) << c.group;
        // Preview starts disabled whatever the start group is.
        EXPECT_FALSE(w.preview) << c.group;
        EXPECT_EQ(w.captions, 1);
    }
}

TEST_F(OptionDialogLogic, PreviewOnlyOnTheCurvePages) {
    Open(1);
    // Each item is selected in turn; only the three curve items may enable Preview, and
    // PreviewApplies must agree with the button.
    for (int i = 0; i < kOptionItemCount; ++i) {
        window->SelectItem(static_cast<OptionItemId>(i), false);
        const bool curvePage = i == kItemCurveStyle || i == kItemCoord || i == kItemMark;
        EXPECT_EQ(window->preview, curvePage) << kOptionTree[i].text;
        EXPECT_EQ(dialog->PreviewApplies(), curvePage);
    }
}

TEST_F(OptionDialogLogic, SwitchingHidesTheOldPageBeforeShowingTheNew) {
    Open(2);
    // The move is from the group item's root page to the margin page.
    window->SelectItem(kItemMargin, false);
    EXPECT_FALSE(window->shown[kPageRoot]);
    EXPECT_TRUE(window->shown[kPageMargin]);
}

TEST_F(OptionDialogLogic, WorkingRecordsAreCopiesUntilOk) {
    doc.GetGraphSettings().style.markFace = "宋体";
    Open(0);
    // Edits go to the dialog's working copies; the document and the saved settings keep their
    // values until OK.
    dialog->GetGraphSettings().style.markFace = "黑体";
    dialog->GetPageSetup().marginTop = 300;
    EXPECT_EQ(doc.GetGraphSettings().style.markFace, "宋体");
    EXPECT_EQ(doc.GetPageSetup().marginTop, PAGE_SETUP{}.marginTop);
    EXPECT_EQ(dialog->SavedGraphSettings().style.markFace, "宋体");
}

TEST_F(OptionDialogLogic, PreviewThenCancelPutsTheCurveColourBack) {
    const COLORREF before = doc.GetGraphSettings().style.loadColor;
    Open(1);
    window->SelectItem(kItemCurveStyle, false);
    dialog->GetGraphSettings().style.loadColor = RGB(1, 2, 3);
    // Preview writes the working graph settings into the document and redraws the curve page
    // without sending a view hint.
    dialog->OnPreview();
    EXPECT_EQ(doc.GetGraphSettings().style.loadColor, RGB(1, 2, 3));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(view.updates.empty()); // no hint on Preview
    // Cancel restores the settings saved at opening and sends one data-changed hint so the views
    // drop the previewed colour; it sends no frame request.
    dialog->OnCancel();
    EXPECT_EQ(doc.GetGraphSettings().style.loadColor, before);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, kHintDataChanged);
    EXPECT_EQ(window->result, IDCANCEL);
    EXPECT_TRUE(frame.requests.empty());
}

TEST_F(OptionDialogLogic, PreviewElsewhereDoesNothing) {
    Open(1);
    dialog->GetGraphSettings().style.loadColor = RGB(1, 2, 3);
    // Group 1 selects the group item, whose page is the root, so Preview neither copies nor
    // redraws.
    dialog->OnPreview(); // on the group item itself
    EXPECT_NE(doc.GetGraphSettings().style.loadColor, RGB(1, 2, 3));
    EXPECT_EQ(redraws, 0);
}

TEST_F(OptionDialogLogic, OkSetsTheSwitchBeforeTheViewsAndTheSummaryRequest) {
    g_bExtendedDisplay = 0;
    Open(0);
    dialog->ExtendedDisplayCheck() = 1;
    dialog->GetPageSetup().pageNumberMode = 2;
    dialog->GetFolders().testFileFolder = "/data/tests";
    // The global switch must be set before the views update, as the hint and the summary request
    // both record it as 1.
    dialog->OnOK();
    EXPECT_EQ(g_bExtendedDisplay, 1);
    EXPECT_EQ(doc.GetPageSetup().pageNumberMode, 2);
    EXPECT_EQ(doc.GetFolders().testFileFolder, "/data/tests");
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, kHintDataChanged);
    EXPECT_EQ(view.updates[0].extendedDisplay, 1);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].request, kShowSummaryTable);
    EXPECT_EQ(frame.requests[0].extendedDisplay, 1);
    EXPECT_EQ(window->result, IDOK);
}

TEST_F(OptionDialogLogic, OkWithARefusedBoxStaysOpen) {
    g_bExtendedDisplay = 0;
    Open(2);
    window->commitAccepts = false;
    dialog->ExtendedDisplayCheck() = 1;
    dialog->GetPageSetup().marginTop = 400;
    // With the focused box refusing, OK copies nothing, leaves the global alone, sends no update
    // and does not end the dialog.
    dialog->OnOK();
    EXPECT_EQ(window->result, 0);
    EXPECT_EQ(doc.GetPageSetup().marginTop, PAGE_SETUP{}.marginTop);
    EXPECT_EQ(g_bExtendedDisplay, 0);
    EXPECT_TRUE(view.updates.empty());
    EXPECT_TRUE(frame.requests.empty());
}

TEST_F(OptionDialogLogic, HostGivesTheStartUpFolderBase) {
    Open(0);
    EXPECT_EQ(dialog->ProgramFolder(), "/opt/kpx/");
    // No profile is supplied through the services here, so none is returned.
    EXPECT_EQ(dialog->GetProfile(), nullptr);
}

TEST(DialogUnits, PagesAndPreviewKeepTheirPlaces) {
    // Both equal 1.5 times the unit count, rounded up from the half: 598.5 to 599 and 367.5 to
    // 368.
    EXPECT_EQ(DluX(399), 599);
    EXPECT_EQ(DluY(245), 368);
    // In page coordinates the preview fills the page area down to its right and bottom edges.
    const Rect preview = PreviewAreaInPage();
    EXPECT_EQ(preview.top, 0);
    EXPECT_EQ(preview.right, kPageAreaRect.Width());
    EXPECT_EQ(preview.bottom, kPageAreaRect.Height());
}

} // namespace
} // namespace kpx
