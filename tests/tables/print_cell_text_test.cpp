// Fitting a printed text into its cell on the recording context (a character is half the
// font's height wide, a Chinese one the full height): what fits is drawn as asked, padding
// goes first, then the font shrinks down to a third of its size, then the text takes further
// lines, and only a text that fits in no size at all is clipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print_cell_text.h"
#include "platform/recording_dc.h"
#include "tests/tables/printed_boxes.h"

namespace kpx {
namespace {

using test::InkBox;
using test::PrintedPage;
using test::ReadPage;

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr int kRow = 60;
constexpr int kFont = 42; // 7/10 of the row, as the tables print

// A 0.1 mm page with y upward at one device pixel a unit, in the tables' font.
struct Page {
    Page() : dc(RecordingDc::Printer(254, 2100, 2970)) {
        dc.SetMapMode(MM_LOMETRIC);
        LogFont font;
        font.height = kFont;
        font.faceName = "Times New Roman";
        dc.SelectObject(font);
        dc.ClearLog();
    }
    RecordingDc dc;
};

struct FitCase {
    const char* what;
    const char* text;
    int width; // of the cell, at x = 100
    unsigned format;
    const char* drawn;
    bool smaller; // drawn in a smaller font
    bool clipped;
};

TEST(PrintCellTextTest, WhatFitsIsDrawnAsAskedTheRestIsFittedOrClipped) {
    const FitCase cases[] = {
        {"fits", "  12.34", 200, kCentred, "  12.34", false, false},
        {"fits clear of the lines", "提前记录", 170, kCentred, "提前记录", false, false},
        {"touches the lines", "提前记录", 169, kCentred, "提前记录", true, false},
        {"padding goes first", "   1.23", 120, kCentred, "1.23", false, false},
        {"a left text keeps its indent", "  千斤顶编号：QF320-0711/0712", 400, kLeft,
         "  千斤顶编号：QF320-0711/0712", true, false},
        {"a left text loses its trailing blanks", "G-1    G-2    ", 220, kLeft, "G-1    G-2", false,
         false},
        {"shrinks", "提前记录", 123, kCentred, "提前记录", true, false},
        // Measured as drawn: without the prefix marks and the breaks of a single line.
        {"prefix marks take no room", "&1&2&3&4", 100, kCentred, "1234", false, false},
        {"a break on a single line takes no room", "12\n34", 100, kCentred, "1234", false, false},
        // Taking further lines is below.
        {"a cell too narrow for any size is clipped at the third", "工程名称", 2, kCentred,
         "工程名称", true, true},
    };
    for (const FitCase& c : cases) {
        Page page;
        const Rect cell{100, -60, 100 + c.width, -60 - kRow};
        PrintCellText(&page.dc, c.text, cell, c.format);
        const PrintedPage printed = ReadPage(page.dc);
        ASSERT_EQ(printed.texts.size(), 1u) << c.what;
        const InkBox& box = printed.texts[0];
        EXPECT_EQ(box.text, c.drawn) << c.what;
        EXPECT_EQ(box.height < kFont, c.smaller) << c.what;
        EXPECT_EQ(box.clipped, c.clipped) << c.what;
        // In the cell: device y is the negated logical y.
        EXPECT_GE(box.left, 100) << c.what;
        EXPECT_LE(box.right, 100 + c.width) << c.what;
        EXPECT_GE(box.top, 60) << c.what;
        EXPECT_LE(box.bottom, 60 + kRow) << c.what;
        if (c.smaller) {
            EXPECT_GE(box.height, kFont / 3) << c.what;
        }
        if (c.format == kLeft) {
            EXPECT_EQ(box.left, 100) << c.what;
        }
        // The font the caller selected is back.
        EXPECT_EQ(page.dc.GetCurrentFont().height, kFont) << c.what;
    }
}

TEST(PrintCellTextTest, AFittingTextLeavesTheSameRecordAsThePlainCall) {
    for (const unsigned format : {kCentred, kLeft, unsigned(DT_CENTER | DT_NOCLIP)}) {
        Page fitted;
        Page plain;
        Rect cell{300, -100, 500, -200};
        PrintCellText(&fitted.dc, "本级\n荷载", cell, format);
        plain.dc.DrawText("本级\n荷载", &cell, format);
        EXPECT_EQ(fitted.dc.Log(), plain.dc.Log()) << format;
    }
}

TEST(PrintCellTextTest, ShrinkingTakesTheLargestFontThatFitsWithAGapToTheLines) {
    Page page;
    // 123 less a gap of 4 each side: four Chinese characters of 28 (112) fit, of 30 not.
    PrintCellText(&page.dc, "恢复试验", Rect{0, 0, 123, -kRow}, kCentred);
    const PrintedPage printed = ReadPage(page.dc);
    ASSERT_EQ(printed.texts.size(), 1u);
    EXPECT_EQ(printed.texts[0].height, 28);
    EXPECT_EQ(printed.texts[0].right - printed.texts[0].left, 112);
    // Still centred both ways.
    EXPECT_EQ(printed.texts[0].left, (123 - 112) / 2);
    EXPECT_EQ(printed.texts[0].top, (kRow - 28) / 2);
}

// Below a third of its size a text takes further lines, broken at its blanks and between
// ideographs, never inside a number or word, in the largest size in which the lines fit;
// every line whole, in the cell, the block in the middle of its height.
TEST(PrintCellTextTest, BelowAThirdTheTextTakesFurtherLinesAndNoNumberIsBroken) {
    struct Case {
        const char* what;
        const char* text;
        int width, height;
        unsigned format;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ideographs break anywhere",
         "工程名称工程名称工程名称",
         100,
         kRow,
         kCentred,
         {"工程名称", "工程名称", "工程名称"}},
        {"a date stays whole after its label",
         "测试日期： 2024-05-16",
         100,
         kRow,
         kLeft,
         {"测试日期：", "2024-05-16"}},
        {"the label's colon stays with it",
         "测试日期： 2024-05-16",
         90,
         200,
         kLeft,
         {"测试日期：", "2024-05-16"}},
        {"a number too long for any line is made smaller, not broken",
         "12345678901234567890",
         100,
         kRow,
         kCentred,
         {"12345678901234567890"}},
        {"a bracket stays with what it holds",
         "观测时间(分)",
         50,
         120,
         kCentred,
         {"观测", "时间", "(分)"}},
        {"a unit stays with its number",
         "桩径： Φ800 mm",
         44,
         kRow,
         kLeft,
         {"桩", "径：", "Φ800", "mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        const Rect cell{100, -60, 100 + c.width, -60 - c.height};
        PrintCellText(&page.dc, c.text, cell, c.format);
        const PrintedPage printed = ReadPage(page.dc);
        std::vector<std::string> lines;
        for (const InkBox& box : printed.texts) {
            lines.push_back(box.text);
            EXPECT_FALSE(box.clipped) << box.text;
            EXPECT_GE(box.left, 100) << box.text;
            EXPECT_LE(box.right, 100 + c.width) << box.text;
            EXPECT_GE(box.top, 60) << box.text;
            EXPECT_LE(box.bottom, 60 + c.height) << box.text;
            EXPECT_LT(box.height, kFont / 3 + (c.lines.size() > 1 ? kFont : 0)) << box.text;
        }
        EXPECT_EQ(lines, c.lines);
        ASSERT_FALSE(printed.texts.empty());
        const int top = printed.texts.front().top - 60;
        const int bottom = 60 + c.height - printed.texts.back().bottom;
        EXPECT_NEAR(top, bottom, 1); // in the middle
        EXPECT_EQ(page.dc.GetCurrentFont().height, kFont);
    }
}

TEST(PrintCentredLinesTest, AHeadingShrinksUntilItsLinesFitTheColumnAndStaysCentred) {
    struct Case {
        const char* what;
        const char* text;
        int width, height;
        bool smaller;
    };
    const Case cases[] = {
        {"fits", "实测\n油压\n(MPa)", 123, 172, false},
        {"a word too wide", "实测\n油压\n(MPa)", 66, 172, true},
        {"too many lines", "本级\n沉降\n(mm)", 123, 100, true},
    };
    for (const Case& c : cases) {
        Page page;
        PrintCentredLines(&page.dc, c.text, Rect{0, 0, c.width, -c.height},
                          DT_WORDBREAK | DT_CENTER | DT_NOCLIP);
        const PrintedPage printed = ReadPage(page.dc);
        ASSERT_EQ(printed.texts.size(), 3u) << c.what;
        const int top = printed.texts.front().top;
        const int bottom = printed.texts.back().bottom;
        EXPECT_NEAR(top, c.height - bottom, 1) << c.what; // centred
        for (const InkBox& line : printed.texts) {
            EXPECT_EQ(line.height < kFont, c.smaller) << c.what << " " << line.text;
            EXPECT_GE(line.left, 0) << c.what;
            EXPECT_LE(line.right, c.width) << c.what;
            EXPECT_FALSE(line.clipped) << c.what;
        }
        if (!c.smaller) {
            EXPECT_EQ(top, (c.height - 3 * kFont) / 2) << c.what;
        }
    }
}

} // namespace
} // namespace kpx
