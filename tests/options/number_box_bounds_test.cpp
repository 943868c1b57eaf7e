// The options pages' number boxes never take infinity, NaN or a number beyond their range:
// the page setup boxes refuse such a text and keep the record, the curve boxes clamp it into
// their range as they clamp any number.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "options/curve_page.h"
#include "options/curve_page_fields.h"
#include "options/page_setup_margin.h"
#include "options/page_setup_page_no.h"
#include "options/page_setup_paper.h"
#include "page_host_rig.h"

namespace kpx {
namespace {

using test::PageRig;

const std::vector<std::string> kBadTexts = {"1e40", "-1e39", "1e999", "inf",
                                            "-inf", "nan",   "NaN",   "1.5"};

// The page setup's lengths and page numbers, as a record holds them.
std::vector<int> Numbers(const PAGE_SETUP& p) {
    return {p.paperWidth,  p.paperHeight, p.marginTop, p.marginBottom, p.marginLeft,
            p.marginRight, p.rowHeight,   p.firstPage, p.totalPages};
}

template <typename Page>
void ExpectEveryBadTextRefused(const std::vector<std::pair<int, const char*>>& outside) {
    std::vector<int> boxes;
    for (const auto& [box, text] : outside)
        boxes.push_back(box);
    for (int box : boxes) {
        std::vector<std::pair<std::string, std::string>> cases;
        for (const std::string& text : kBadTexts)
            cases.push_back({text, "请输入一个整数。"});
        for (const auto& [b, text] : outside)
            if (b == box)
                cases.push_back({text, ""});
        for (const auto& [text, message] : cases) {
            PageRig<Page> rig;
            rig.Open();
            const std::vector<int> before = Numbers(rig.host.page);
            const BoxLeave left = rig.TypeAndLeave(box, text);
            EXPECT_FALSE(left) << box << " \"" << text << '"';
            ASSERT_EQ(rig.Messages().size(), 1u) << box << " \"" << text << '"';
            if (!message.empty())
                EXPECT_EQ(rig.Messages()[0], message) << box << " \"" << text << '"';
            else
                EXPECT_EQ(rig.Messages()[0].rfind("请输入一个 ", 0), 0u) << rig.Messages()[0];
            EXPECT_EQ(Numbers(rig.host.page), before) << box << " \"" << text << '"';
        }
    }
}

TEST(NumberBoxBounds, PageSetupBoxesRefuseEveryTextThatIsNoIntegerInRange) {
    ExpectEveryBadTextRefused<CPaperPage>({{1134, "501"}, {1135, "49"}});
    ExpectEveryBadTextRefused<CMarginPage>(
        {{1140, "51"}, {1141, "7"}, {1142, "51"}, {1143, "7"}, {1144, "21"}});
    ExpectEveryBadTextRefused<CPageNoPage>({{1147, "201"}, {1149, "0"}});
}

template <typename Page> void ExpectClamped(const CurvePageTable& table) {
    for (const CurveFieldRow& row : table.rows) {
        if (row.kind != CurveControlKind::Number)
            continue;
        const int low = CurveStoredValue(row.number, row.min);
        const int high = CurveStoredValue(row.number, row.max);
        for (const std::string& text : kBadTexts) {
            PageRig<Page> rig;
            rig.Open();
            EXPECT_TRUE(rig.TypeAndLeave(row.id, text)) << row.id << " \"" << text << '"';
            const int stored = row.intField(rig.host.graph);
            EXPECT_GE(stored, low) << row.id << " \"" << text << '"';
            EXPECT_LE(stored, high) << row.id << " \"" << text << '"';
            // Widths read the decimal, so huge numbers go to the top; heights read the whole
            // number at the start ("1e40" is 1). Infinity and NaN are no numbers and read 0.
            const bool huge = text == "1e40" || text == "1e999";
            const int lead = row.number == CurveNumberKind::Tenths ? (huge ? row.max : 0)
                             : huge                                ? 1
                                                                   : 0;
            if (text != "1.5") {
                EXPECT_EQ(stored, CurveStoredValue(row.number, std::clamp(lead, row.min, row.max)))
                    << row.id << " \"" << text << '"';
            }
            // The box shows the clamped value, never the text that was typed.
            EXPECT_EQ(rig.window.texts[row.id],
                      FormatCurveValue(row.number, CurveSpinValue(row.number, stored)))
                << row.id << " \"" << text << '"';
            EXPECT_TRUE(rig.host.prompt.Boxes().empty());
        }
    }
}

TEST(NumberBoxBounds, CurveBoxesClampEveryTextIntoTheirRange) {
    ExpectClamped<CCurveSetup>(CurveSetupTable());
    ExpectClamped<CCoordPage>(CoordPageTable());
    ExpectClamped<CMarkPage>(MarkPageTable());
}

} // namespace
} // namespace kpx
