// The grid's drawing through Dc: background regions, header looks, the focus frame, grid lines,
// clipping to the paint area, printing, and the off-screen copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/grid.h"
#include "grid/grid_mem_dc.h"
#include "platform/recording_dc.h"
#include "platform/sys_colors.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx {
namespace {

using test::FakeGridParent;
using test::GridRig;

// A canvas colour the grid never paints here, so any magenta pixel left after drawing marks a spot
// the grid did not touch.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v) {
        if (x == s) {
            return true;
        }
    }
    return false;
}

// "r,c" in every cell.
void Label(CGrid& grid) {
    // The cell at row 2, column 3 reads "2,3", so each drawn text names its own cell.
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            grid.SetItemText(r, c, std::to_string(r) + "," + std::to_string(c));
        }
    }
}

// With no rows or columns, every logged call is a fill, and the whole client area, corners
// included, is the button-shadow grey.
TEST(GridDraw, AnEmptyGridDrawsOnlyItsBackground) {
    FakeGridParent parent;
    CGrid grid;
    grid.Create(Rect{0, 0, 300, 200}, "grid", &parent, 1);
    RecordingDc dc(RecordingDc::Screen(300, 200));
    dc.EnableCanvas(kMagenta);
    grid.OnDraw(dc);
    for (const std::string& line : dc.Log()) {
        EXPECT_TRUE(StartsWith(line, "Fill ")) << line;
    }
    EXPECT_EQ(dc.Pixel(150, 100), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.Pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST(GridDraw, RegionsLinesAndTheFocusFrame) {
    // The pixel checks below follow from cells 50 wide and 20 high: column c spans x 50c..50c+49
    // and row r spans y 20r..20r+19.
    GridRig rig(5, 4, 1, 1); // 200 x 100 of cells in a 300 x 200 client area
    Label(*rig.grid);
    rig.grid->SetFocusCell(2, 2);
    RecordingDc dc(RecordingDc::Screen(300, 200));
    dc.EnableCanvas(kMagenta);
    rig.grid->OnDraw(dc);

    const COLORREF line = GetSysColor(COLOR_3DLIGHT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF black = RGB(0, 0, 0);
    // Grey beyond the cells.
    EXPECT_EQ(dc.Pixel(250, 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.Pixel(100, 150), GetSysColor(COLOR_BTNSHADOW));
    // A cell, its grid lines on its last pixel column and row.
    EXPECT_EQ(dc.Pixel(60, 25), window);
    // x = 99 is the last pixel column of column 1 (50..99), and y = 39 is the last pixel row of
    // row 1 (20..39).
    EXPECT_EQ(dc.Pixel(99, 25), line);
    EXPECT_EQ(dc.Pixel(60, 39), line);
    // The focus cell (100, 40)..(149, 59): a double black frame inside the grid lines.
    EXPECT_EQ(dc.Pixel(100, 40), black);
    EXPECT_EQ(dc.Pixel(101, 41), black);
    EXPECT_EQ(dc.Pixel(148, 58), black);
    EXPECT_EQ(dc.Pixel(147, 57), black);
    EXPECT_EQ(dc.Pixel(102, 42), window);
    EXPECT_EQ(dc.Pixel(149, 50), line);
    EXPECT_EQ(dc.Pixel(120, 59), line);
    // A flat header: highlight on top and left, shadow on the right and bottom.
    EXPECT_EQ(dc.Pixel(60, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.Pixel(50, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.Pixel(99, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.Pixel(60, 19), GetSysColor(COLOR_BTNSHADOW));
    // Grid lines never run through the headers.
    for (const std::string& entry : dc.Log()) {
        // Every logged line in the colour #D4D0C8 must start at x >= 50 and y >= 20, where the
        // header column and header row end.
        if (StartsWith(entry, "Line ") && entry.find("#D4D0C8") != std::string::npos) {
            int x0, y0, x1, y1;
            ASSERT_EQ(std::sscanf(entry.c_str(), "Line (%d,%d)-(%d,%d)", &x0, &y0, &x1, &y1), 4);
            EXPECT_GE(std::min(x0, x1), 50) << entry;
            EXPECT_GE(std::min(y0, y1), 20) << entry;
        }
    }
    // One text per cell, 5 x 4 = 20, with the header cells included.
    EXPECT_EQ(dc.Texts().size(), 20u);
}

TEST(GridDraw, TheFocusRowAndColumnHeadersAreRaisedAndBold) {
    GridRig rig(5, 4, 1, 1);
    Label(*rig.grid);
    rig.grid->SetFocusCell(3, 2);
    RecordingDc dc(RecordingDc::Screen(300, 200));
    dc.LogStateCalls(true);
    rig.grid->OnDraw(dc);

    // The weight selected when each text is drawn.
    std::vector<std::pair<std::string, int>> weights;
    int weight = 0;
    std::size_t run = 0;
    // Pairs each Text entry with the weight of the latest SelectFont, taking the texts from
    // TextRuns in the same order; the weight is 0 until a font is selected.
    for (const std::string& line : dc.Log()) {
        if (StartsWith(line, "SelectFont ")) {
            weight = std::stoi(line.substr(line.find("weight=") + 7));
        } else if (StartsWith(line, "Text ")) {
            weights.push_back({dc.TextRuns().at(run++).text, weight});
        }
    }
    auto weightOf = [&](const std::string& text) {
        for (const auto& w : weights) {
            if (w.first == text) {
                return w.second;
            }
        }
        return -1;
    };
    // With the focus at (3,2), only the header cells of column 2 and row 3 are semibold; the focus
    // cell itself stays normal.
    EXPECT_EQ(weightOf("0,2"), FW_SEMIBOLD);
    EXPECT_EQ(weightOf("3,0"), FW_SEMIBOLD);
    EXPECT_EQ(weightOf("0,1"), FW_NORMAL);
    EXPECT_EQ(weightOf("2,0"), FW_NORMAL);
    EXPECT_EQ(weightOf("3,2"), FW_NORMAL);

    int edges = 0;
    for (const std::string& line : dc.Log()) {
        if (StartsWith(line, "Edge ")) {
            ++edges;
            // Column 2's header spans x 100..149, y 0..19, and row 3's header spans x 0..49, y
            // 60..79; these are the only two raised edges.
            EXPECT_TRUE(line == "Edge [100,0,149,19) edge=0x5 flags=0xF" ||
                        line == "Edge [0,60,49,79) edge=0x5 flags=0xF")
                << line;
        }
    }
    EXPECT_EQ(edges, 2);

    // After the focus moves, the old headers are flat again.
    rig.grid->SetFocusCell(1, 1);
    RecordingDc after(RecordingDc::Screen(300, 200));
    rig.grid->OnDraw(after);
    for (const std::string& line : after.Log()) {
        if (StartsWith(line, "Edge ")) {
            // The focus at (1,1) raises column 1's header (x 50..99) and row 1's header (y
            // 20..39).
            EXPECT_TRUE(line == "Edge [50,0,99,19) edge=0x5 flags=0xF" ||
                        line == "Edge [0,20,49,39) edge=0x5 flags=0xF")
                << line;
        }
    }
}

TEST(GridDraw, CellColoursAndTheDefaultColour) {
    GridRig rig(3, 3, 1, 1);
    rig.grid->SetItemBkColour(1, 1, RGB(255, 0, 0));
    rig.grid->SetItemBkColour(0, 2, RGB(0, 0, 255));
    rig.grid->SetItemText(1, 2, "x");
    rig.grid->SetItemFgColour(1, 2, RGB(0, 128, 0));
    RecordingDc dc(RecordingDc::Screen(300, 200));
    dc.EnableCanvas(kMagenta);
    rig.grid->OnDraw(dc);
    // Cell (1,1) at (60,25) is red, while cell (1,2) at (110,25) keeps the window colour because
    // only its text colour was set.
    EXPECT_EQ(dc.Pixel(60, 25), RGB(255, 0, 0));
    EXPECT_EQ(dc.Pixel(110, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(dc.Pixel(110, 10), RGB(0, 0, 255)); // a header with its own background
    bool green = false;
    for (const RecordingDc::TextRun& run : dc.TextRuns()) {
        green = green || (run.text == "x" && run.color == RGB(0, 128, 0));
    }
    EXPECT_TRUE(green);
}

TEST(GridDraw, OnlyRowsAndColumnsInTheClipBoxAreDrawn) {
    GridRig rig(30, 12, 1, 1);
    Label(*rig.grid);
    RecordingDc dc(RecordingDc::Screen(300, 200));
    // The clip box covers columns 3 and 4 (x 150..249) and rows 5 and 6 (y 100..139).
    dc.IntersectClipRect(160, 100, 240, 140);
    rig.grid->OnDraw(dc);
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_TRUE(Contains(texts, "5,3"));
    EXPECT_TRUE(Contains(texts, "6,4"));
    EXPECT_TRUE(Contains(texts, "0,0")); // the corner is always drawn
    EXPECT_FALSE(Contains(texts, "4,3"));
    EXPECT_FALSE(Contains(texts, "5,2"));
    EXPECT_FALSE(Contains(texts, "5,0")); // its header column lies left of the clip box
    EXPECT_FALSE(Contains(texts, "0,3")); // the header row lies above it
    EXPECT_FALSE(Contains(texts, "10,3"));
    // At most the corner plus a 3 x 3 block of texts.
    EXPECT_LE(texts.size(), 1u + 3u * 3u);
}

TEST(GridDraw, PrintingDrawsNoFocusFrameAndNoSelection) {
    GridRig rig(4, 3, 1, 1);
    rig.grid->SetFocusCell(1, 1);
    // Cell (2,2) spans [100,40,149,59), the rectangle the fill checks below look for.
    rig.grid->SetItemState(2, 2, GIS_SELECTED | GIS_DROPHILITED);
    RecordingDc printer(RecordingDc::Printer(96, 300, 200));
    rig.grid->OnDraw(printer);
    const std::string highlight = "#0A246A"; // COLOR_HIGHLIGHT of the classic scheme
    for (const std::string& line : printer.Log()) {
        EXPECT_FALSE(StartsWith(line, "Rectangle ")) << line;
        EXPECT_EQ(line.find("Fill [100,40,149,59) " + highlight), std::string::npos) << line;
    }
    RecordingDc screen(RecordingDc::Screen(300, 200));
    rig.grid->OnDraw(screen);
    int rectangles = 0;
    bool selected = false;
    for (const std::string& line : screen.Log()) {
        rectangles += StartsWith(line, "Rectangle ") ? 1 : 0;
        // Any fill of that cell's rectangle counts as the selection, whatever its colour.
        selected = selected || line.find("Fill [100,40,149,59) #") != std::string::npos;
    }
    EXPECT_EQ(rectangles, 3); // the double focus frame and the drop frame
    EXPECT_TRUE(selected);
}

TEST(GridDraw, PaintGoesThroughOneOffScreenCopyOfTheClipBox) {
    GridRig rig(5, 4, 1, 1);
    DeviceInfo device = RecordingDc::Screen(300, 200);
    // The update area is 100 x 40 at (50,20).
    device.bounds = Rect{50, 20, 150, 60}; // the update area
    RecordingDc target(device);
    target.EnableCanvas(kMagenta);
    rig.grid->OnPaint(target);
    ASSERT_FALSE(target.Log().empty());
    // The off-screen copy is the size of the update area, so its origin (0,0) lands on (50,20) of
    // the target.
    EXPECT_EQ(target.Log().back(), "BitBlt [50,20,150,60) from (0,0)");
    for (const std::string& line : target.Log()) {
        EXPECT_TRUE(StartsWith(line, "BitBlt ")) << line; // nothing drawn on the target itself
    }
    EXPECT_EQ(target.Pixel(60, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(target.Pixel(99, 25), GetSysColor(COLOR_3DLIGHT));
    // (40,25) lies left of the update area at x = 50, so the copy never reaches it.
    EXPECT_EQ(target.Pixel(40, 25), kMagenta); // outside the update area

    // A printer is drawn on directly.
    RecordingDc printer(RecordingDc::Printer(96, 300, 200));
    rig.grid->OnPaint(printer);
    for (const std::string& line : printer.Log()) {
        EXPECT_FALSE(StartsWith(line, "BitBlt ")) << line;
    }
}

TEST(GridDraw, RedrawCellDrawsAtOnceOrInvalidates) {
    GridRig rig(5, 4, 1, 1);
    // When the window gives a DC, the cell is drawn at once and nothing is invalidated. Without
    // one, the cell's rectangle [50,20,100,40) is invalidated instead.
    rig.window->giveDc = true;
    EXPECT_TRUE(rig.grid->RedrawCell(1, 1));
    EXPECT_TRUE(rig.window->invalidated.empty());
    rig.window->giveDc = false;
    EXPECT_TRUE(rig.grid->RedrawCell(1, 1));
    ASSERT_EQ(rig.window->invalidated.size(), 1u);
    EXPECT_EQ(rig.window->invalidated[0], (Rect{50, 20, 100, 40}));

    RecordingDc dc(RecordingDc::Screen(300, 200));
    EXPECT_TRUE(rig.grid->RedrawCell(0, 1, &dc));
    // Row 9 lies outside the five rows, so RedrawCell returns false. Once drawing is disabled,
    // both RedrawCell and DrawCell refuse.
    EXPECT_FALSE(rig.grid->RedrawCell(9, 1, &dc));
    rig.grid->SetAllowDraw(false);
    EXPECT_FALSE(rig.grid->RedrawCell(1, 1, &dc));
    EXPECT_FALSE(rig.grid->DrawCell(dc, 1, 1, Rect{}, true));
}

TEST(GridDraw, ZeroSizesDrawWithoutFaults) {
    // With the rig's last two arguments zero, drawing, scrolling, paging and hit tests must all
    // run without faults, and a point hits no cell, (-1,-1).
    GridRig rig(6, 5, 1, 1, 300, 200, 0, 0);
    Label(*rig.grid);
    rig.grid->SetFocusCell(2, 2);
    RecordingDc dc(RecordingDc::Screen(300, 200));
    rig.grid->OnDraw(dc);
    rig.grid->OnVScroll(SB_LINEDOWN);
    rig.grid->OnHScroll(SB_PAGEDOWN);
    rig.grid->EnsureVisible(5, 4);
    rig.grid->OnKeyDown(VK_NEXT);
    EXPECT_EQ(rig.grid->GetCellFromPt({10, 10}), CCellID(-1, -1));
    // The same grid must then also cope with an empty client area when scroll bars are reset and
    // it is drawn again.
    rig.window->client = Rect{};
    rig.grid->ResetScrollBars();
    rig.grid->OnDraw(dc);
}

} // namespace
} // namespace kpx
