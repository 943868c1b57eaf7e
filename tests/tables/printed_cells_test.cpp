// Printed pages whose columns are narrower than their texts: sixteen channels on A4
// portrait, the raw table's remarks, a long jack number and a long site name. No text runs
// through a frame line or over another text, the texts that did not fit are drawn whole in
// a smaller font, and those that fit keep the page's font.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tables/narrow_cell_pages.h"

namespace kpx {
namespace {

using test::InkBox;
using test::kLongSite;
using test::PaperDc;
using test::PrintedPage;
using test::ReadPage;

// The page font: 7/10 of the 60-unit row, one device pixel a unit.
constexpr int kPageFont = 42;

PrintedPage OnPaper(CMyGrid& table) {
    PaperDc paper;
    CPrintInfo info;
    info.m_nCurPage = 1;
    table.PrintPage(&paper.dc, &info);
    return ReadPage(paper.dc);
}

struct PageCase {
    const char* name;
    PrintedPage (*print)(const test::PagePrinter&);
    std::vector<std::string> shrunk; // did not fit: whole, in a smaller font
    std::vector<std::string> kept;   // fit: in the page's font
    bool onlyShrunk = false;         // and nothing else below the page's font
};

TEST(PrintedCellsTest, NoTextCrossesAFrameLineOrAnotherText) {
    const PageCase cases[] = {
        {"detail table, 16 averaged channels",
         test::DetailTableWithSixteenChannels,
         {"表 16", "观测时间(分)", "平均沉降(mm)", "12.34"},
         {"100", "0", "5", "单桩竖向抗压静载试验加载详测表"}},
        {"raw table, 16 channels",
         test::RawTableWithSixteenChannels,
         {"表 16", "(MPa)", "-12.34", "08:00"},
         {"0", "5", "单桩竖向抗压静载试验原始记录表"}},
        {"raw table, 5 channels with remarks",
         test::RawTableWithTheThreeRemarks,
         {"提前记录", "恢复试验", "通讯错误"},
         {"0", "3", "08:00", "100", "101", " 1.50", "表 5", "实  测  读  数 (mm)"}},
        {"raw header block, jack number",
         test::RawHeaderBlockWithTwoJacks,
         {"  千斤顶编号：QF320-0711/0712"},
         {"  千斤顶数量：2", "  千斤顶内径：0 mm"}},
        {"raw header block, long site",
         test::RawHeaderBlockWithALongSite,
         {"  工程名称：" + kLongSite},
         {"  试验点号：P-7"}},
        {"detail header block, long site",
         test::DetailHeaderBlockWithALongSite,
         {"工程名称： " + kLongSite},
         {"试验点号： P-7"},
         true},
    };
    // A failed assertion ends its own case only.
    auto check = [](const PageCase& c) {
        const PrintedPage page = c.print(OnPaper);
        ASSERT_FALSE(page.texts.empty());
        const std::vector<std::string> spills = test::Spills(page);
        EXPECT_TRUE(spills.empty())
            << spills.size() << " spills, the first " << (spills.empty() ? "" : spills.front());
        for (const std::string& text : c.shrunk) {
            const InkBox* box = page.Find(text);
            ASSERT_NE(box, nullptr) << text;
            EXPECT_LT(box->height, kPageFont) << text;
            EXPECT_FALSE(box->clipped) << text;
        }
        for (const std::string& text : c.kept) {
            const InkBox* box = page.Find(text);
            ASSERT_NE(box, nullptr) << text;
            EXPECT_GE(box->height, kPageFont) << text;
            EXPECT_FALSE(box->clipped) << text;
        }
        if (c.onlyShrunk) {
            for (const InkBox& box : page.texts) {
                const bool listed =
                    std::find(c.shrunk.begin(), c.shrunk.end(), box.text) != c.shrunk.end();
                EXPECT_EQ(box.height < kPageFont, listed) << box.text;
            }
        }
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

// Next to the jack number, the jack count stays where its cell begins.
TEST(PrintedCellsTest, TheJackCountKeepsItsPlace) {
    const PrintedPage page = test::RawHeaderBlockWithTwoJacks(OnPaper);
    const InkBox* count = page.Find("  千斤顶数量：2");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->left, 250 + 1600 / 4); // left margin, a quarter of the printable width
    const InkBox* jack = page.Find("  千斤顶编号：QF320-0711/0712");
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(jack->left, 250);
    EXPECT_LT(jack->right, count->left);
}

} // namespace
} // namespace kpx
