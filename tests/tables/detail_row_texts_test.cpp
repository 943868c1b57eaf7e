// The detail rows' texts the printed pages and the Word report share, and where they differ.
#include "tables/detail_row_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tables/table_rig.h"

namespace kpx::test {
namespace {

// Channel 0 averaged, channel 1 in use but not averaged; grade 0 given a time of its own.
struct DetailRowRig : DocRig {
    // Channel 0 stays the rig's averaged channel, while channel 1 is put in use but left out of
    // the average. The arguments run grade, reading, channel, value, so grade 2 gets 1.5 then 3.25
    // on channel 0, and 9.0 on channel 1 at reading 1.
    DetailRowRig() {
        PROJECT_INFO& p = doc.GetProjectInfo();
        p.channelUse[1] = 1;
        p.averaged[1] = 0;
        AddReadings(0, 1);
        SetChannel(2, 0, 0, 1.5);
        SetChannel(2, 1, 0, 3.25);
        SetChannel(2, 1, 1, 9.0);
    }
    const CTestData& Data() { return doc.GetTestData(); }
};

TEST(DetailRowTextsTest, PaperAndWordDifferOnlyInNumberPaddingAndGradeZerosTime) {
    DetailRowRig rig;
    const CTestData& data = rig.Data();
    // Grade 0 must have time of its own, or the paper and Word totals below could not differ.
    ASSERT_GT(data.GetGradeTime(0), 0);
    READING_REC rec;
    data.GetReading(rec, 2, 1);
    // Minutes up to grade 2's reading 1, counted from grade 1: grade 1's time plus the reading's
    // own minutes. The paper case adds grade 0's time on top.
    const long long withoutZero = data.GetGradeTime(1) + rec.minutes;
    const struct {
        const char* what;
        DetailNumbers numbers;
        int timesFrom;
        long long total;
        std::vector<std::string> gauges;
        const char* increment;
        const char* average;
    } cases[] = {
        {"paper",
         DetailNumbers::kPadded,
         0,
         data.GetGradeTime(0) + withoutZero,
         {"   3.25", "--"},
         "   1.75",
         "   3.25"},
        {"word", DetailNumbers::kPlain, 1, withoutZero, {"3.25", "--"}, "1.75", "3.25"},
    };
    for (const auto& c : cases) {
        const DetailRowBuilder builder(data, rig.doc.GetProjectInfo(), {0, 1}, c.numbers,
                                       c.timesFrom);
        EXPECT_EQ(builder.Columns().Count(), 7) << c.what;
        // The increment 1.75 is 3.25 less reading 0's 1.5 on channel 0. The average 3.25 is
        // channel 0 alone, since channel 1's 9.0 is not averaged.
        const DetailRowTexts texts = builder.Texts({2, 1});
        EXPECT_EQ(texts.minutes, std::to_string(rec.minutes)) << c.what;
        EXPECT_EQ(texts.totalMinutes, std::to_string(c.total)) << c.what;
        EXPECT_EQ(texts.gauges, c.gauges) << c.what;
        EXPECT_EQ(texts.increment, c.increment) << c.what;
        EXPECT_EQ(texts.average, c.average) << c.what;
        // Reading 0 is the base of the grade's increments, its own increment nothing.
        EXPECT_EQ(builder.Texts({2, 0}).increment,
                  c.numbers == DetailNumbers::kPadded ? "   0.00" : "0.00")
            << c.what;
    }
}

TEST(DetailRowTextsTest, OnlyTheListsFirstGradeShowsReadingZeroUnlessZeroMinuteRowsAreAsked) {
    DetailRowRig rig;
    const std::vector<int> grades{3, 4};
    const std::vector<DetailReading> plain = DetailReadings(rig.Data(), grades, false);
    const std::vector<DetailReading> zero = DetailReadings(rig.Data(), grades, true);
    // Both grades hold readings 0 and 1. Without the flag only grade 3, first in the list, keeps
    // reading 0, and grade 4 starts at reading 1.
    EXPECT_EQ(plain, (std::vector<DetailReading>{{3, 0}, {3, 1}, {4, 1}}));
    EXPECT_EQ(zero, (std::vector<DetailReading>{{3, 0}, {3, 1}, {4, 0}, {4, 1}}));
}

TEST(DetailRowTextsTest, AGarbageDisplacementKeepsEveryDigit) {
    DetailRowRig rig;
    rig.SetChannel(2, 1, 0, 1e70);
    char whole[128];
    // %7.2f sets only a minimum width, so 1e70 prints as its 71 integer digits plus ".00", well
    // inside the 128-byte buffer. The padded text must match that output whole.
    std::snprintf(whole, sizeof whole, "%7.2f", 1e70);
    const DetailRowBuilder paper(rig.Data(), rig.doc.GetProjectInfo(), {0}, DetailNumbers::kPadded,
                                 0);
    EXPECT_EQ(paper.Texts({2, 1}).gauges.front(), whole);
}

} // namespace
} // namespace kpx::test
