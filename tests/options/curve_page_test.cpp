// The curve pages' handlers on a stand-in dialog: opening, typing and leaving, spins, colours,
// lists and the point-fill radios.
#include <gtest/gtest.h>

#include "options/curve_page.h"
#include "page_host_rig.h"

namespace kpx {
namespace {

using test::PageRig;

// Opening shows each stored value formatted as it is, 55 tenths included, but sets the spin to its
// clamped position, 20; nothing is written back until the user acts.
TEST(CurvePage, OpeningFormatsEveryBoxAndSetsTheSpins) {
    PageRig<CCurveSetup> rig;
    rig.host.graph.style.loadLineWidth = 5;
    rig.host.graph.style.pointDiameter = 15;
    rig.host.graph.style.unloadLineWidth = 55; // beyond the spin's range
    rig.Open();
    EXPECT_EQ(rig.window.texts[1089], " 0.5 mm");
    EXPECT_EQ(rig.window.texts[1087], " 1.5 mm");
    EXPECT_EQ(rig.window.texts[1090], " 5.5 mm");
    EXPECT_EQ(rig.page.SpinPosition(1091), 5);
    EXPECT_EQ(rig.page.SpinPosition(1092), 20);
    EXPECT_EQ(rig.host.graph.style.unloadLineWidth, 55); // opening writes nothing

    PageRig<CCoordPage> coord;
    coord.host.graph.layout.titleFontHeight = 65;
    coord.Open();
    // A millimetre field stored as 65 tenths shows and spins as whole millimetres, 6.
    EXPECT_EQ(coord.window.texts[1099], "   6 mm");
    EXPECT_EQ(coord.page.SpinPosition(1091), 6);
    EXPECT_EQ(coord.host.graph.layout.titleFontHeight, 65);
}

// OnBoxTyped stores each typed value at once, clamped so that 0 becomes 1, without rewriting the
// box. Only OnLeaveBox replaces the text with the formatted value, and it raises no prompt for
// out-of-range input.
TEST(CurvePage, TypingStoresAtOnceAndLeavingShowsTheClampedValue) {
    PageRig<CCurveSetup> rig;
    rig.Open();
    rig.window.texts.clear();
    rig.page.OnBoxTyped(1089, "0");
    EXPECT_EQ(rig.host.graph.style.loadLineWidth, 1);
    EXPECT_EQ(rig.page.SpinPosition(1089), 1);
    EXPECT_TRUE(rig.window.texts.empty()); // the box keeps what was typed
    // An empty box in passing does not disturb the next value: 1.26 still stores 13.
    rig.page.OnBoxTyped(1089, "");
    rig.page.OnBoxTyped(1089, "1.26");
    EXPECT_EQ(rig.host.graph.style.loadLineWidth, 13);
    EXPECT_TRUE(rig.window.texts.empty());
    EXPECT_TRUE(rig.page.OnLeaveBox(1089, "1.26"));
    EXPECT_EQ(rig.window.texts[1089], " 1.3 mm");
    EXPECT_TRUE(rig.host.prompt.Boxes().empty()); // clamped, never refused
}

// Typing 12.7 mm into a 1-to-10 mm height stores 100 and moves the spin to 10.
TEST(CurvePage, HeightsStoreMillimetresTimesTen) {
    PageRig<CMarkPage> rig;
    rig.Open();
    EXPECT_TRUE(rig.TypeAndLeave(1102, "12.7"));
    EXPECT_EQ(rig.host.graph.style.markFontHeight, 100);
    EXPECT_EQ(rig.window.texts[1102], "  10 mm");
    EXPECT_EQ(rig.page.SpinPosition(1091), 10);
}

// The title starts at its top, 20 mm. A spin past the end keeps 200 and rewrites only its own box,
// leaving the half-typed 1102 box untouched. One step down is one millimetre, giving 190, while a
// width spin moves by one tenth and stops at 1.
TEST(CurvePage, SpinsClampAtTheEndsAndWriteOnlyTheirOwnBox) {
    PageRig<CCoordPage> rig;
    rig.host.graph.layout.titleFontHeight = 200;
    rig.Open();
    rig.page.OnBoxTyped(1102, "7"); // half typed elsewhere
    rig.window.texts.clear();
    rig.page.OnSpin(1091, +1);
    EXPECT_EQ(rig.host.graph.layout.titleFontHeight, 200);
    EXPECT_EQ(rig.window.texts[1099], "  20 mm");
    EXPECT_EQ(rig.window.texts.count(1102), 0u);
    rig.page.OnSpin(1091, -1);
    EXPECT_EQ(rig.host.graph.layout.titleFontHeight, 190);
    rig.page.OnSpin(1088, -1); // axis width from 1
    EXPECT_EQ(rig.host.graph.layout.axisLineWidth, 1);
    EXPECT_EQ(rig.window.texts[1104], " 0.1 mm");
    rig.page.OnSpin(1088, +1);
    EXPECT_EQ(rig.host.graph.layout.axisLineWidth, 2);
}

// A cancelled colour dialog leaves the field unchanged and returns false. The first request
// carried the current colour, and an accepted colour updates both the field and the button.
TEST(CurvePage, ColourButtonsTakeTheChosenColourOnly) {
    PageRig<CMarkPage> rig;
    rig.host.graph.layout.backColor = RGB(1, 2, 3);
    rig.Open();
    rig.host.colors.Cancel();
    EXPECT_FALSE(rig.page.OnColorClicked(1108));
    EXPECT_EQ(rig.host.graph.layout.backColor, RGB(1, 2, 3));
    rig.host.colors.Answer(RGB(9, 8, 7));
    EXPECT_TRUE(rig.page.OnColorClicked(1108));
    EXPECT_EQ(rig.host.graph.layout.backColor, RGB(9, 8, 7));
    EXPECT_EQ(rig.page.ButtonColor(1108), RGB(9, 8, 7));
    ASSERT_EQ(rig.host.colors.Requests().size(), 2u);
    EXPECT_EQ(rig.host.colors.Requests()[0], RGB(1, 2, 3));
    EXPECT_EQ(rig.host.colors.Unexpected(), 0);
}

TEST(CurvePage, ListsAndRadiosStoreTheirChoice) {
    PageRig<CMarkPage> mark;
    // A face missing from the list is kept and shown as stored.
    mark.host.graph.style.markFace = "不在列表的字体";
    mark.Open();
    EXPECT_EQ(mark.page.Face(1101), "不在列表的字体");
    mark.page.OnListChosen(1103, 6);
    mark.page.OnListChosen(1106, 3);
    mark.page.OnFaceChosen(1101, "宋体");
    EXPECT_EQ(mark.host.graph.style.markSymbol, 6);
    EXPECT_EQ(mark.host.graph.style.markLineStyle, 3);
    EXPECT_EQ(mark.host.graph.style.markFace, "宋体");

    PageRig<CCurveSetup> setup;
    setup.Open();
    EXPECT_EQ(setup.page.PointFillIndex(), 0);
    // The radios map inversely: index 1 clears solidPoints and index 0 sets it.
    setup.page.OnPointFill(1);
    EXPECT_EQ(setup.host.graph.style.solidPoints, 0);
    setup.page.OnPointFill(0);
    EXPECT_EQ(setup.host.graph.style.solidPoints, 1);
}

} // namespace
} // namespace kpx
