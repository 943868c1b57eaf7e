// DrawText and TextOut placement, measured with the recording backend's fixed-advance font.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "platform/recording_dc.h"

namespace kpx {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A 20-pixel font: narrow characters advance 10 pixels, Chinese ones 20; ascent 15.
class DcTextTest : public ::testing::Test {
protected:
    // Every expected coordinate in these tests rests on this font: "abcd" is 40 pixels wide and
    // each line is 20 high.
    DcTextTest() { dc.SelectObject(MakeFont(-20, FW_NORMAL, "宋体")); }

    // Keeps only "Text " log entries and cuts each at " w=", dropping the size and anything after
    // it such as clip or background; an entry without " w=" is kept whole.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const std::string& line : dc.Log()) {
            if (line.rfind("Text ", 0) == 0) {
                out.push_back(line.substr(0, line.find(" w=")));
            }
        }
        return out;
    }

    RecordingDc dc;
};

// "abcd" is 40 wide and 20 high in a 100 × 40 box: centred x = (100 - 40) / 2 = 30, right x = 60,
// centred y = 10, bottom y = 20; the 101 × 41 box gives 30.5 and 10.5, which round down to 30 and
// 10.
TEST_F(DcTextTest, SingleLineAlignment) {
    struct Case {
        unsigned format;
        Rect rect;
        const char* text;
        const char* placed;
    };
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, {0, 0, 100, 40}, "abcd", "Text (0,0) \"abcd\""},
        {DT_CENTER | DT_SINGLELINE, {0, 0, 100, 40}, "abcd", "Text (30,0) \"abcd\""},
        {DT_RIGHT | DT_SINGLELINE, {0, 0, 100, 40}, "abcd", "Text (60,0) \"abcd\""},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {0, 0, 100, 40}, "abcd", "Text (30,10) \"abcd\""},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {0, 0, 101, 41}, "abcd", "Text (30,10) \"abcd\""},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {0, 0, 100, 40}, "abcd", "Text (60,20) \"abcd\""},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {0, 0, 100, 40}, "单桩", "Text (30,10) \"单桩\""},
        // Vertical centring needs a single line; without one the text stays at the top.
        {DT_CENTER | DT_VCENTER, {0, 0, 100, 40}, "abcd", "Text (30,0) \"abcd\""},
        // Text wider than the rectangle overhangs both sides when centred.
        {DT_CENTER | DT_SINGLELINE | DT_NOCLIP, {0, 0, 20, 20}, "abcd", "Text (-10,0) \"abcd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        dc.ClearLog();
        Rect r = c.rect;
        dc.DrawText(c.text, &r, c.format);
        EXPECT_THAT(Texts(), ElementsAre(c.placed));
        // Without DT_CALCRECT the rectangle passed in comes back unchanged.
        EXPECT_EQ(r, c.rect);
    }
}

// Both "\n" and "\r\n" end a line, lines are 20 apart, and each is centred by itself;
// DT_SINGLELINE drops the newline and joins the pieces.
TEST_F(DcTextTest, LineBreaksStackLinesFromTheTop) {
    Rect r{0, 0, 100, 100};
    dc.DrawText("本级\n荷载\r\n(kN)", &r, DT_CENTER | DT_END_ELLIPSIS);
    EXPECT_THAT(Texts(), ElementsAre("Text (30,0) \"本级\"", "Text (30,20) \"荷载\"",
                                     "Text (30,40) \"(kN)\""));
    dc.ClearLog();
    dc.DrawText("a\nb", &r, DT_SINGLELINE);
    EXPECT_THAT(Texts(), ElementsAre("Text (0,0) \"ab\""));
}

// "..." is 30 wide and the prefix plus it must fit: at width 99, six letters (60) + 30 = 90 fit
// while seven would be 100; at 70, two wide characters (40) + 30 fit; at 10 only the ellipsis is
// left, although it overhangs.
TEST_F(DcTextTest, EndEllipsisKeepsTheLongestPrefixThatFits) {
    struct Case {
        int width;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {100, "abcdefghij", "abcdefghij"}, // fits exactly: untouched
        {99, "abcdefghij", "abcdef..."},
        {60, "abcdefghij", "abc..."},
        {59, "abcdefghij", "ab..."},
        {70, "单桩竖向抗压", "单桩..."}, // never half a character
        {10, "abcdefghij", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        dc.ClearLog();
        Rect r{0, 0, c.width, 20};
        dc.DrawText(c.text, &r, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
        EXPECT_THAT(Texts(), ElementsAre(std::string("Text (0,0) \"") + c.shown + "\""));
    }
}

// "aa bb" is exactly 50, so it fits width 50 but not 49; breaks may fall between wide characters,
// so "Q-s 曲" (60) fits 70 and adding "线" would make 80.
TEST_F(DcTextTest, WordBreakWrapsAtSpacesAndBetweenChineseCharacters) {
    struct Case {
        int width;
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {60, "aa bb cc dd", {"aa bb", "cc dd"}},
        {50, "aa bb cc dd", {"aa bb", "cc dd"}}, // trailing space of a line does not count
        {49, "aa bb cc dd", {"aa", "bb", "cc", "dd"}},
        {60, "abcdefgh ij", {"abcdefgh", "ij"}}, // a word wider than the line stays whole
        {60, "单桩竖向抗压", {"单桩竖", "向抗压"}},
        {70, "Q-s 曲线图", {"Q-s 曲", "线图"}},
        {60, "aa\n\nbb", {"aa", "", "bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r{0, 0, c.width, 200};
        dc.DrawText(c.text, &r, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
        // DT_CALCRECT sets the bottom to 20 per line, the empty line included, starting from top
        // 0.
        EXPECT_EQ(r.bottom, 20 * static_cast<int>(c.lines.size()));
        dc.ClearLog();
        r = {0, 0, c.width, 200};
        dc.DrawText(c.text, &r, DT_LEFT | DT_WORDBREAK);
        std::vector<std::string> expected;
        int top = 0;
        for (const std::string& line : c.lines) {
            // An empty line is not logged but still moves later lines down by 20.
            if (!line.empty()) {
                expected.push_back("Text (0," + std::to_string(top) + ") \"" + line + "\"");
            }
            top += 20;
        }
        EXPECT_EQ(Texts(), expected);
    }
}

TEST_F(DcTextTest, CalcRectMeasuresWithoutDrawing) {
    Rect r{10, 10, 200, 10};
    // The return value is the text height, two lines = 40; the right edge becomes left + widest
    // line ("cdef", 40) = 50 and the bottom 10 + 40 = 50.
    EXPECT_EQ(dc.DrawText("ab\ncdef", &r, DT_LEFT | DT_CALCRECT), 40);
    EXPECT_EQ(r, (Rect{10, 10, 50, 50}));
    EXPECT_THAT(dc.Log(), IsEmpty());

    // A single line only moves the right edge; centring does not move the left one.
    r = {10, 10, 200, 300};
    // Three wide characters are 60 wide, so right = 10 + 60 and bottom = 10 + 20, whatever the
    // starting bottom was.
    dc.DrawText("选项卡", &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(r, (Rect{10, 10, 70, 30}));

    // Wrapping at width 60 gives "aa bb" and "cc dd", so the widest line is 50 and two lines make
    // 40.
    r = {0, 0, 60, 0};
    dc.DrawText("aa bb cc dd", &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r, (Rect{0, 0, 50, 40}));
}

TEST_F(DcTextTest, PrefixCharactersAreRemovedUnlessAskedNotTo) {
    Rect r{0, 0, 200, 20};
    dc.DrawText("&File", &r, DT_SINGLELINE);
    dc.DrawText("a&&b", &r, DT_SINGLELINE);
    dc.DrawText("a&b", &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_THAT(Texts(),
                ElementsAre("Text (0,0) \"File\"", "Text (0,0) \"a&b\"", "Text (0,0) \"a&b\""));
}

// Only text that overruns the rectangle logs a clip: "abcdef" is 60 in a 30-wide box, while "abc"
// fills it exactly and logs none.
TEST_F(DcTextTest, TextLeavingTheRectangleIsClippedUnlessNoClip) {
    Rect r{0, 0, 30, 20};
    dc.DrawText("abcdef", &r, DT_SINGLELINE);
    dc.DrawText("abcdef", &r, DT_SINGLELINE | DT_NOCLIP);
    dc.DrawText("abc", &r, DT_SINGLELINE);
    ASSERT_EQ(dc.Log().size(), 3u);
    EXPECT_THAT(dc.Log()[0], HasSubstr("clip=[0,0,30,20)"));
    EXPECT_THAT(dc.Log()[1], Not(HasSubstr("clip=")));
    EXPECT_THAT(dc.Log()[2], Not(HasSubstr("clip=")));
}

// On a y-up page the rectangle runs from top down to a smaller bottom; text stays upright
// and CALCRECT extends the bottom downwards, to a more negative y.
TEST(DcTextYUp, MetricPagesLayOutDownwards) {
    RecordingDc dc(RecordingDc::Printer(254, 3000, 3000));
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(MakeFont(-40, FW_NORMAL, "Times New Roman"));
    Rect title{0, 0, 1000, -80};
    // Centring gives x = (1000 - 120) / 2 = 440; the return value is the vertical centring offset
    // 20 plus the text height 40.
    EXPECT_EQ(dc.DrawText("汇总表", &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP),
              60);
    ASSERT_EQ(dc.Log().size(), 1u);
    EXPECT_THAT(dc.Log()[0], HasSubstr("Text (440,20) \"汇总表\" w=120 h=40"));

    // On this y-up page two lines of height 40 move the bottom from -200 down to -280, and "ab" at
    // 20 per narrow character moves the right edge to 140.
    Rect calc{100, -200, 100, -200};
    dc.DrawText("ab\ncd", &calc, DT_CALCRECT);
    EXPECT_EQ(calc, (Rect{100, -200, 140, -280}));

    TextMetric tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.height, 40);
    EXPECT_EQ(dc.GetTextExtent("abc"), (Size{60, 40}));
}

// Reference point (50,50) with "abcd" 40 wide, 20 high and ascent 15: right gives 50 - 40 = 10,
// centre 50 - 20 = 30, bottom 50 - 20 = 30, baseline 50 - 15 = 35.
TEST_F(DcTextTest, TextOutAlignsOnItsReferencePoint) {
    struct Case {
        unsigned align;
        const char* placed;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, "Text (50,50) \"abcd\""},
        {TA_RIGHT | TA_TOP, "Text (10,50) \"abcd\""},
        {TA_CENTER | TA_TOP, "Text (30,50) \"abcd\""},
        {TA_LEFT | TA_BOTTOM, "Text (50,30) \"abcd\""},
        {TA_LEFT | TA_BASELINE, "Text (50,35) \"abcd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        dc.ClearLog();
        dc.SetTextAlign(c.align);
        dc.TextOut(50, 50, "abcd");
        EXPECT_THAT(Texts(), ElementsAre(c.placed));
    }
}

// With TA_UPDATECP the coordinates given to TextOut are ignored; text starts at the current
// position, which each call advances by its width: 10 + 20 = 30, then 30 + 20 = 50.
TEST_F(DcTextTest, UpdateCpWritesOnFromTheCurrentPosition) {
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 10);
    dc.TextOut(500, 500, "ab");
    dc.TextOut(500, 500, "中");
    EXPECT_THAT(Texts(), ElementsAre("Text (10,10) \"ab\"", "Text (30,10) \"中\""));
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{50, 10}));
}

// In the default opaque mode TextOut logs its background colour; ETO_OPAQUE fills the box in that
// colour as its own log entry even in transparent mode, and ETO_CLIPPED adds the clip to the text
// entry.
TEST_F(DcTextTest, OpaqueBackgroundsAndOpaqueRectangles) {
    dc.SetBkColor(RGB(0, 0, 255));
    dc.TextOut(0, 0, "a");
    dc.SetBkMode(TRANSPARENT);
    const Rect box{0, 0, 50, 30};
    dc.ExtTextOut(5, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "b");
    ASSERT_EQ(dc.Log().size(), 3u);
    EXPECT_THAT(dc.Log()[0], HasSubstr("bk=#0000FF"));
    EXPECT_EQ(dc.Log()[1], "Opaque [0,0,50,30) #0000FF");
    EXPECT_THAT(dc.Log()[2], HasSubstr("clip=[0,0,50,30)"));
    EXPECT_THAT(dc.Log()[2], Not(HasSubstr("bk=")));
}

} // namespace
} // namespace kpx
