// Printed pages whose columns are narrower than their texts: sixteen channels on A4
// portrait, the raw table's remarks, a long jack number and a long site name. No text runs
// through a frame line or over another text, the texts that did not fit are drawn whole in
// a smaller font, and those that fit keep the page's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "tests/tables/narrow_cell_pages.h"
#include "tests/tables/record_table_rig.h"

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
         // "100" fits, but its column shares the size of the longer loads below it.
         {"表 16", "观测时间(分)", "平均沉降(mm)", "12.34", "100"},
         {"0", "5", "单桩竖向抗压静载试验加载详测表"}},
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

// Whether a text drawn runs past the clip it was drawn with: a cut text, a fragment.
bool Cut(const RecordingDc& dc, std::vector<std::string>* cut) {
    for (const RecordingDc::TextRun& run : dc.TextRuns()) {
        if (run.Cut()) {
            cut->push_back("\"" + run.text + "\" at (" + std::to_string(run.x) + "," +
                           std::to_string(run.y) + ")");
        }
    }
    return !cut->empty();
}

std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// Whether some consecutive texts of the page join into the text, blanks left out: a text
// drawn whole, on one line or several.
bool DrawnWhole(const PrintedPage& page, const std::string& text) {
    const std::string wanted = Squeezed(text);
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        std::string joined;
        for (std::size_t j = i; j < page.texts.size() && joined.size() < wanted.size(); ++j) {
            joined += Squeezed(page.texts[j].text);
            if (joined == wanted) {
                return true;
            }
        }
    }
    return false;
}

// The largest row height (20 mm) with every margin at its largest (50 mm) leaves three
// narrow columns of tall lines: the header block's texts and the site are drawn whole,
// smaller or on a second line, and no text of the page is cut.
TEST(PrintedCellsTest, AtTheLargestRowAndMarginsNoTextIsCut) {
    struct Case {
        const char* name;
        bool foundation;
        std::vector<std::string> whole;
    };
    const std::string site = "工程名称： 滨江路跨河大桥桩基检测工地";
    const Case cases[] = {
        {"pile",
         false,
         {site, "试验桩号： ZH-2024-15", "测试日期： 2024-05-16", "桩长：  32.5 m",
          "桩径： Φ800 mm"}},
        {"foundation",
         true,
         {site, "试验点号： ZH-2024-15", "测试日期： 2024-05-16", "压板面积： 12.25 ㎡",
          "置换率： 0.125"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TableRig<CLoadTable> rig;
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        CopyToField(p.siteName, Utf8ToGbk("滨江路跨河大桥桩基检测工地"));
        CopyToField(p.pileNo, "ZH-2024-15");
        p.testDate = FromLocal(2024, 5, 16, 9, 30, 0).value_or(0);
        p.foundation = c.foundation ? 1 : 0;
        p.pileLength = 32.5;
        p.pileDiameter = 800;
        p.plateArea = 12.25;
        p.replacementRatio = 0.125;
        for (int g = 1; g <= 10; ++g) {
            rig.SetChannel(g, 1, 0, g * 1.5);
        }
        rig.doc.RecalcReadingTimes();
        PAGE_SETUP& page = rig.doc.GetPageSetup();
        page.rowHeight = 200;
        page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = 500;
        ASSERT_GT(rig.table.GetPageCount(), 0);
        PaperDc paper;
        CPrintInfo info;
        info.m_nCurPage = 1;
        rig.table.PrintPage(&paper.dc, &info);
        const PrintedPage printed = ReadPage(paper.dc);
        for (const std::string& text : c.whole) {
            EXPECT_TRUE(DrawnWhole(printed, text)) << text;
        }
        std::vector<std::string> cut;
        EXPECT_FALSE(Cut(paper.dc, &cut)) << cut.size() << " cut, the first " << cut.front();
        const std::vector<std::string> spills = test::Spills(printed);
        EXPECT_TRUE(spills.empty()) << spills.front();
    }
}

// The numbers of a column share one size, the smallest any of them needs: "3.21" is not
// drawn larger than "12.34" below it.
TEST(PrintedCellsTest, AColumnsNumbersShareOneSize) {
    const struct {
        const char* name;
        PrintedPage (*print)(const test::PagePrinter&);
        int columns; // at least, with numbers
    } cases[] = {
        {"detail table, 16 averaged channels", test::DetailTableWithSixteenChannels, 16},
        {"raw table, 16 channels", test::RawTableWithSixteenChannels, 16},
        {"modification table, 16 channels", test::ChangeTableWithSixteenChannels, 8},
    };
    for (const auto& [name, print, least] : cases) {
        SCOPED_TRACE(name);
        const PrintedPage page = print(OnPaper);
        // The body's texts are numbers (or "--"), centred in their columns: a column is the
        // texts around one middle.
        std::vector<const InkBox*> numbers;
        for (const InkBox& box : page.texts) {
            const std::string t = Squeezed(box.text);
            if (!t.empty() && t.find_first_not_of("0123456789.-:") == std::string::npos) {
                numbers.push_back(&box);
            }
        }
        ASSERT_GT(numbers.size(), 40u);
        std::sort(numbers.begin(), numbers.end(), [](const InkBox* a, const InkBox* b) {
            return a->left + a->right < b->left + b->right;
        });
        // Middles a few pixels apart are one column; columns are far wider than that.
        int columns = 0;
        std::set<int> heights;
        int last = -1000;
        auto close = [&] {
            EXPECT_LE(heights.size(), 1u) << "a column near x = " << last / 2 << " mixes "
                                          << *heights.begin() << " and " << *heights.rbegin();
            heights.clear();
        };
        for (const InkBox* box : numbers) {
            const int twice = box->left + box->right;
            if (twice - last > 16) {
                close();
                columns += 1;
            }
            heights.insert(box->height);
            last = twice;
        }
        close();
        EXPECT_GE(columns, least);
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
