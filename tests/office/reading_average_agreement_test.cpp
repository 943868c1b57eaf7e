// One reading of the averaging flags everywhere a reading's average shows: the detail table, the
// Q-s curve's points, the printed detail page and the Word report's detail table, and the
// settlement edits of the table and the curve open alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "curves/qs_view.h"
#include "platform/recording_dc.h"
#include "tables/load_table.h"
#include "tables/table_texts.h"
#include "tests/curves/curve_rig.h"
#include "tests/office/word_report_rig.h"
#include "tools/headless_window.h"

namespace kpx {
namespace {

// Two gauges a case sets up; every other channel stays unused and unaveraged.
struct Channels {
    std::int32_t use[2];
    std::int32_t averaged[2];
};

// What each place shows for grade 1's last reading, whose gauges read 1.00 and 3.00.
struct Shown {
    std::string table;                    // the detail table's cell
    std::string curve;                    // the Q-s point's settlement
    std::vector<std::string> page;        // every text of the printed page, trimmed
    std::vector<std::string> pageRow;     // the printed row: times, gauges, increment, average
    std::vector<std::string> wordHeading; // the Word table's gauge headings row
    std::vector<std::string> wordRow;     // the Word table's row of the reading
};

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

class ReadingAverageAgreementTest : public test::CurveViewTest<CQ_s> {
protected:
    ReadingAverageAgreementTest() {
        EXPECT_TRUE(
            detail.Create(Rect{0, 0, 800, 600}, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
    }

    // Grade 0 at rest; grade 1 (100 kN) repeats it, then reads 1.00 and 3.00 on the gauges.
    void Prepare(const Channels& channels) {
        CTarnDoc& doc = rig.doc;
        PROJECT_INFO& p = doc.GetProjectInfo();
        for (int c = 0; c < kChannelCount; ++c) {
            p.channelUse[c] = c < 2 ? channels.use[c] : kChannelUnused;
            p.averaged[c] = c < 2 ? channels.averaged[c] : 0;
        }
        CTestData& data = doc.GetTestData();
        data.DeleteAllGrades();
        READING_REC r{};
        auto rest = std::make_unique<COneGradeData>();
        r.loading = 1;
        rest->Add(r);
        data.AddTail(std::move(rest));
        auto loaded = std::make_unique<COneGradeData>();
        r.grade = 1;
        r.load = 100;
        loaded->Add(r);
        r.displacement[0] = 1.0;
        r.displacement[1] = 3.0;
        loaded->Add(r);
        data.AddTail(std::move(loaded));
        doc.RecalcReadingTimes();
        doc.GetPrintOptions().zeroMinuteRows = 0;
        doc.SetModifiedFlag(false);
    }

    Shown Show() {
        Shown shown;
        detail.FillTable();
        shown.table = Trimmed(detail.GetItemText(2, 2));
        Paint();
        shown.curve = Fixed(view.SettlementOf(1));

        RecordingDc paper(RecordingDc::Printer(254, 2100, 2970));
        paper.SetMapMode(MM_LOMETRIC);
        CPrintInfo info;
        EXPECT_EQ(detail.GetPageCount(), 1);
        detail.PrintPage(&paper, &info);
        for (const std::string& text : paper.Texts()) {
            shown.page.push_back(Trimmed(text));
        }
        // Reading 1 prints its 5 minutes twice (in the grade and in all), then the gauges,
        // the increment and the average.
        const std::vector<std::string> times{"5", "5"};
        const auto row =
            std::search(shown.page.begin(), shown.page.end(), times.begin(), times.end());
        const int columns = 2 + detail.GetPrintChannelCount() + 2;
        if (shown.page.end() - row >= columns) {
            shown.pageRow.assign(row, row + columns);
        }

        test::RecordingApplication* app = nullptr;
        const std::unique_ptr<CWordOffice> office = test::RecordingOffice(rig.doc, rig.prompt, app);
        EXPECT_TRUE(office->Start());
        office->WriteDetailTable(detail);
        EXPECT_EQ(app->Log().firstFailure, "");
        const auto& t = std::get<WordTable>(app->Model().body[0]);
        auto texts = [&](std::size_t r) {
            std::vector<std::string> out;
            if (r < t.rows.size()) {
                for (const WordCell& cell : t.rows[r].cells) {
                    out.push_back(cell.Text());
                }
            }
            return out;
        };
        shown.wordHeading = texts(1);
        shown.wordRow = texts(3); // below the two heading rows and reading 0
        return shown;
    }

    // Whether a settlement typed into the reading's cell is taken, and whether a drag of the
    // grade's Q-s point moves it; nothing is left changed by the first.
    bool TableTakesSettlement() { return detail.OnEditCell(2, 2, VK_LBUTTON); }
    bool DragMovesPoint() {
        const double before = rig.doc.GetTestData().GetGradeSettlement(1);
        const Point p = Pixel(view.PointOf(1));
        Hover(p);
        Press(p);
        // Up, towards the origin: a point at the axis' end cannot go further down.
        DragTo({p.x, p.y - 40});
        Release({p.x, p.y - 40});
        return rig.doc.GetTestData().GetGradeSettlement(1) != before;
    }

    tools::HeadlessGridParent parent;
    TableContext context{rig.doc};
    CLoadTable detail{context};
};

TEST_F(ReadingAverageAgreementTest, EveryPlaceShowsTheAverageOfTheSameChannels) {
    struct Case {
        const char* what;
        Channels channels;
        const char* average;
        std::vector<std::string> gauges; // printed, in the order of the printed columns
    } const cases[] = {
        {"a flag byte of 2 is not averaged", {{1, 1}, {1, 2}}, "1.00", {"1.00", "--", "--", "--"}},
        {"flags 1 and 0", {{1, 1}, {1, 0}}, "1.00", {"1.00", "--", "--", "--"}},
        {"both averaged", {{1, 1}, {1, 1}}, "2.00", {"1.00", "3.00", "--", "--"}},
        // The averaged anchor gauge prints its reading, yet nothing settles.
        {"only an anchor channel averaged", {{2, 1}, {1, 0}}, "0.00", {"1.00", "--", "--", "--"}},
        {"an averaged channel not in use", {{1, 0}, {1, 1}}, "1.00", {"1.00", "--", "--", "--"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.channels);
        const Shown shown = Show();
        EXPECT_EQ(shown.table, c.average);
        EXPECT_EQ(shown.curve, c.average);
        ASSERT_EQ(shown.pageRow.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(shown.pageRow.begin() + 2, shown.pageRow.begin() + 6),
                  c.gauges);
        EXPECT_EQ(shown.pageRow.back(), c.average);
        ASSERT_EQ(shown.wordRow.size(), 9u);
        EXPECT_EQ(std::vector<std::string>(shown.wordRow.begin() + 3, shown.wordRow.begin() + 7),
                  c.gauges);
        EXPECT_EQ(shown.wordRow.back(), c.average);
    }
}

TEST_F(ReadingAverageAgreementTest, AFlagByteOfTwoReadsAsZeroOnScreenOnPaperAndInWord) {
    Prepare({{1, 1}, {1, 0}});
    const Shown zero = Show();
    Prepare({{1, 1}, {1, 2}});
    const Shown two = Show();
    EXPECT_EQ(two.table, zero.table);
    EXPECT_EQ(two.curve, zero.curve);
    EXPECT_EQ(two.page, zero.page);
    EXPECT_EQ(two.wordHeading, zero.wordHeading);
    EXPECT_EQ(two.wordRow, zero.wordRow);
}

TEST_F(ReadingAverageAgreementTest, ATypedSettlementOpensExactlyWhenADragMovesThePoint) {
    struct Case {
        const char* what;
        Channels channels;
        bool edits;
    } const cases[] = {
        {"a test-pile channel averaged", {{1, 1}, {1, 0}}, true},
        {"only an anchor channel averaged", {{2, 1}, {1, 0}}, false},
        {"only a flag byte of 2", {{1, 1}, {2, 0}}, false},
        {"only an averaged channel not in use", {{0, 1}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.channels);
        detail.FillTable();
        Paint();
        const READING_REC before = [&] {
            READING_REC r;
            rig.doc.GetTestData().GetReading(r, 1, 1);
            return r;
        }();
        EXPECT_EQ(TableTakesSettlement(), c.edits);
        EXPECT_EQ(DragMovesPoint(), c.edits);
        if (!c.edits) {
            READING_REC after;
            rig.doc.GetTestData().GetReading(after, 1, 1);
            EXPECT_TRUE(std::equal(std::begin(before.displacement), std::end(before.displacement),
                                   std::begin(after.displacement)));
            EXPECT_FALSE(rig.doc.IsModified());
        }
    }
}

} // namespace
} // namespace kpx
