// The document's operations on readings: averages, load units, reading times, edits, marks.
#include "record/tarn_doc.h"

#include "platform/local_time.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace kpx {
namespace {

// One reading whose channel c holds base + c / 4, so that every channel is recognisable.
READING_REC Reading(int grade, int loading, int load, double base) {
    // The average is set to the base, which equals channel 0, so a test can tell whether an
    // operation recomputed it.
    READING_REC r;
    r.grade = grade;
    r.loading = loading;
    r.load = load;
    for (int c = 0; c < kChannelCount; ++c)
        r.displacement[c] = base + c * 0.25;
    r.average = base;
    return r;
}

// counts[g] readings in grade g at load 100 g; reading j of grade g has base 10 g + j.
void Fill(CTarnDoc& doc, const std::vector<int>& counts, int loading = 1) {
    for (std::size_t g = 0; g < counts.size(); ++g) {
        auto grade = std::make_unique<COneGradeData>();
        for (int j = 0; j < counts[g]; ++j)
            grade->Add(Reading(int(g), loading, int(g) * 100, 10.0 * double(g) + j));
        doc.GetTestData().AddTail(std::move(grade));
    }
}

// A reference into the stored grade rather than a copy taken through GetReading.
const READING_REC& At(CTarnDoc& doc, int g, int r) {
    return (*doc.GetTestData().GetGrade(g))[r];
}

std::vector<int> Minutes(CTarnDoc& doc, int g) {
    std::vector<int> out;
    for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j)
        out.push_back(At(doc, g, j).minutes);
    return out;
}

TEST(TarnDocConstruction, StartsAsAnEmptyNewTest) {
    CTarnDoc doc;
    EXPECT_EQ(doc.GetOrigin(), kOriginAnalysis);
    EXPECT_EQ(doc.GetKindToWrite(), 2);
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 0);
    EXPECT_EQ(doc.GetMarkCount(), 0);
    EXPECT_EQ(doc.GetProjectInfo().testDate, 0);
    EXPECT_EQ(doc.GetInstrumentInfo().testDate, 0);
    EXPECT_TRUE(doc.GetRawRecords().empty());
    EXPECT_TRUE(doc.GetModificationRecords().empty());
    EXPECT_TRUE(doc.GetRecordSettings().empty());
    EXPECT_EQ(doc.m_TestHeader.lastUnloadHold, 180); // the header got its defaults
    EXPECT_EQ(doc.m_TestHeader.uploadedCount, 50);
    EXPECT_FALSE(doc.IsModified());
}

TEST(TarnDocReset, ProjectDefaultsWithTodayAndClearedSection) {
    CTarnDoc doc;
    PROJECT_INFO& info = doc.GetProjectInfo();
    std::strcpy(info.siteName, "site");
    std::strcpy(info.pileNo, "P7");
    std::strcpy(info.anchorPileNo[3], "A3");
    info.plateArea = 4.0;
    info.loadUnit = 1;
    info.channelUse[5] = kChannelAnchorPile;
    info.averaged[5] = 1;
    info.loadIntervals[11] = 99;
    doc.GetPileShape() = 1;

    // The date is taken from the clock during the reset, so it can only be checked to lie between
    // times read just before and after.
    const std::int64_t before = CurrentTime();
    doc.ResetProjectDefaults();
    const std::int64_t after = CurrentTime();

    EXPECT_GE(info.testDate, before);
    EXPECT_LE(info.testDate, after);
    // The reset gives exactly a value-initialised PROJECT_INFO apart from the date, so the
    // defaults checked below, such as plate area 1.0 and channel 0 an averaged test pile, come
    // from the struct itself; the pile shape is reset too.
    PROJECT_INFO expected{};
    expected.testDate = info.testDate;
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
    EXPECT_EQ(info.plateArea, 1.0);
    EXPECT_EQ(info.channelUse[0], kChannelTestPile);
    EXPECT_EQ(info.averaged[0], 1);
    EXPECT_EQ(info.anchorPileNo[3][0], '\0');
    EXPECT_EQ(doc.GetPileShape(), 0);
}

TEST(TarnDocMarks, TwentiethStoredTwentyFirstRefused) {
    CTarnDoc doc;
    for (int i = 0; i < kMaxMarks; ++i)
        doc.AddMark(100 * i, 0.5 * i);
    ASSERT_EQ(doc.GetMarkCount(), 20);
    EXPECT_EQ(doc.GetMarks()[19].load, 1900.0);
    EXPECT_EQ(doc.GetMarks()[19].settlement, 9.5);

    // A mark beyond the 20 is dropped without replacing any stored mark.
    doc.AddMark(7777, 7.0);
    EXPECT_EQ(doc.GetMarkCount(), 20);
    for (const CurveMark& m : doc.GetMarks())
        EXPECT_NE(m.load, 7777.0);

    doc.ClearMarks();
    EXPECT_EQ(doc.GetMarkCount(), 0);
    // After ClearMarks new marks start again at index 0.
    doc.AddMark(5, 1.0);
    EXPECT_EQ(doc.GetMarks()[0].load, 5.0);
}

TEST(ReadingOpsAverages, MeanOfTestPileAveragedChannelsRoundedHalfAway) {
    struct Case {
        double ch0, ch1;
        int use1, avg1; // channel 0 is always a test pile and averaged
        double expected;
        double otherReading; // reading 1 of grade 1: 11.0 and 11.25
    } cases[] = {
        // clang-format off
        {1.0, 1.25, kChannelTestPile, 1, 1.13, 11.13},
        {-1.0, -1.25, kChannelTestPile, 1, -1.13, 11.13},
        {1.0, 9.0, kChannelAnchorPile, 1, 1.0, 11.0}, // anchor piles stay out
        {1.0, 9.0, kChannelUnused, 1, 1.0, 11.0},
        {1.0, 9.0, kChannelTestPile, 0, 1.0, 11.0},
        {1.0, 9.0, kChannelTestPile, 2, 1.0, 11.0}, // only a flag of exactly 1 counts
        // clang-format on
    };
    // A channel counts only if it is a test pile with an averaged flag of exactly 1; the mean is
    // rounded to two decimals half away from zero, so 1.125 gives 1.13 and -1.125 gives -1.13.
    for (const Case& c : cases) {
        CTarnDoc doc;
        PROJECT_INFO& info = doc.GetProjectInfo();
        info.channelUse[1] = c.use1;
        info.averaged[1] = c.avg1;
        Fill(doc, {1, 3});
        READING_REC r = At(doc, 1, 2);
        r.displacement[0] = c.ch0;
        r.displacement[1] = c.ch1;
        doc.GetTestData().SetReading(r, 1, 2);

        // Every reading is recalculated, so reading 1 of grade 1 also moves from its base average
        // 11 to the mean of whichever channels count.
        doc.RecalcAverages();
        EXPECT_DOUBLE_EQ(At(doc, 1, 2).average, c.expected) << c.ch0 << " " << c.ch1;
        EXPECT_DOUBLE_EQ(At(doc, 1, 1).average, c.otherReading);
    }
}

TEST(ReadingOpsAverages, NoSelectedChannelGivesZero) {
    CTarnDoc doc;
    // With channel 0 no longer averaged and channel 3 not averaged, no channel counts and every
    // average becomes 0 instead of staying at its base.
    doc.GetProjectInfo().averaged[0] = 0;
    doc.GetProjectInfo().channelUse[3] = kChannelTestPile; // in use but not averaged
    Fill(doc, {2, 2});
    doc.RecalcAverages();
    for (int g = 0; g < 2; ++g)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(At(doc, g, j).average, 0.0);
}

TEST(ReadingOpsEdits, MultiplyFromRoundsAveragedChannelsOnly) {
    CTarnDoc doc;
    doc.GetProjectInfo().averaged[2] = 1; // averaged, though not in use: still multiplied
    doc.GetProjectInfo().averaged[3] = 1;
    Fill(doc, {1, 2, 2});
    for (int g = 0; g < 3; ++g)
        for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j) {
            READING_REC r = At(doc, g, j);
            r.displacement[0] = 1.333;
            r.displacement[2] = 1.25;
            r.displacement[3] = 0.33; // stored just above 0.33
            doc.GetTestData().SetReading(r, g, j);
        }

    // The edit starts at grade 1 reading 1 and runs to the end of the test, so grade 0 and reading
    // 0 of grade 1 keep 1.333 and 1.25.
    doc.MultiplyFrom(1.5, 1, 1);
    EXPECT_EQ(At(doc, 0, 0).displacement[0], 1.333);
    EXPECT_EQ(At(doc, 1, 0).displacement[0], 1.333);
    EXPECT_EQ(At(doc, 1, 0).displacement[2], 1.25);
    for (auto [g, j] : {std::pair{1, 1}, {2, 0}, {2, 1}}) {
        const READING_REC& r = At(doc, g, j);
        EXPECT_DOUBLE_EQ(r.displacement[0], 2.0);  // 1.9995 rounds up
        EXPECT_DOUBLE_EQ(r.displacement[2], 1.88); // 1.875
        EXPECT_DOUBLE_EQ(r.displacement[3], 0.5);  // a product rounded to double would give 0.49
        EXPECT_EQ(r.displacement[1], 10.0 * g + j + 0.25); // not averaged: untouched
        EXPECT_EQ(r.average, 10.0 * g + j);                // averages are not recomputed
    }
}

TEST(ReadingOpsEdits, AddFromStartsAtTheGivenReadingWithoutRounding) {
    CTarnDoc doc;
    Fill(doc, {1, 2, 5, 2});
    const CTestData before = doc.GetTestData();

    // Grade 2 has five readings, so its readings 3 and 4 and all of grade 3 change; the sums are
    // compared exactly because nothing is rounded to two decimals, unlike MultiplyFrom.
    doc.AddFrom(0.004, 2, 3);
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j) {
            const READING_REC& now = At(doc, g, j);
            const READING_REC& was = (*before.GetGrade(g))[j];
            const bool changed = g == 3 || (g == 2 && j >= 3);
            EXPECT_EQ(now.displacement[0],
                      changed ? was.displacement[0] + 0.004 : was.displacement[0])
                << g << "," << j;
            // Channel 1 and the average keep their values, so AddFrom neither touches that channel
            // nor recomputes averages.
            EXPECT_EQ(now.displacement[1], was.displacement[1]);
            EXPECT_EQ(now.average, was.average);
        }
}

TEST(ReadingOpsEdits, AddToReadingAndGradeTouchOnlyTheirTarget) {
    CTarnDoc doc;
    Fill(doc, {1, 3, 2});
    const CTestData before = doc.GetTestData();
    auto ch0 = [&](const CTestData& t, int g, int j) {
        return (*t.GetGrade(g))[j].displacement[0];
    };

    // AddToReading shifts one reading and AddToGrade every reading of one grade; neighbouring
    // readings and channel 1 stay as they were.
    doc.AddToReading(0.5, 1, 1);
    doc.AddToGrade(-0.25, 2);
    EXPECT_EQ(ch0(doc.GetTestData(), 1, 0), ch0(before, 1, 0));
    EXPECT_EQ(ch0(doc.GetTestData(), 1, 1), ch0(before, 1, 1) + 0.5);
    EXPECT_EQ(ch0(doc.GetTestData(), 1, 2), ch0(before, 1, 2));
    EXPECT_EQ(ch0(doc.GetTestData(), 2, 0), ch0(before, 2, 0) - 0.25);
    EXPECT_EQ(ch0(doc.GetTestData(), 2, 1), ch0(before, 2, 1) - 0.25);
    EXPECT_EQ(At(doc, 2, 1).displacement[1], (*before.GetGrade(2))[1].displacement[1]);
}

TEST(ReadingOpsEdits, PositionsOutsideTheTestChangeNothing) {
    CTarnDoc doc;
    Fill(doc, {1, 2});
    const CTestData before = doc.GetTestData();
    // Reading 2 of a two-reading grade, a negative reading, grade 2 of two grades and grade -1 are
    // all outside the test.
    doc.AddToReading(1.0, 1, 2);
    doc.AddToReading(1.0, 1, -1);
    doc.AddToReading(1.0, 2, 0);
    doc.AddToReading(1.0, -1, 0);
    doc.AddToGrade(1.0, 5);
    doc.AddToGrade(1.0, -1);
    doc.AddFrom(1.0, 2, 0);
    doc.AddFrom(1.0, -1, 0);
    // A negative start reading changes nothing, while a start past the end of its grade still has
    // an effect, as checked below.
    doc.AddFrom(1.0, 0, -4);
    doc.MultiplyFrom(3.0, 7, 0);
    doc.MultiplyFrom(3.0, 0, -1);
    for (int g = 0; g < 2; ++g)
        for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j)
            EXPECT_EQ(std::memcmp(&At(doc, g, j), &(*before.GetGrade(g))[j], sizeof(READING_REC)),
                      0);
    // A start past the end of its grade still reaches the grades after it.
    doc.AddFrom(1.0, 0, 9);
    EXPECT_EQ(At(doc, 0, 0).displacement[0], 0.0);
    EXPECT_EQ(At(doc, 1, 0).displacement[0], 11.0);
}

TEST(ReadingOpsUnits, ConvertsLoadsAxisAndMarks) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int unit; // the unit just chosen
        double area;
        int load, expected;
    } cases[] = {
        {1, 2.0, 1000, 500},           {0, 1.5, 333, 500}, // 499.5 + 0.5
        {1, 2.0, -1000, -499},                             // + 0.5 then truncation toward zero
        {0, 2.0, kMax, kMax},                              // saturates
        {1, 0.0, 1000, 1000},                              // no area, no conversion
        {1, std::nan(""), 1000, 1000}, {0, std::numeric_limits<double>::infinity(), 1000, 1000},
    };
    // Unit 1 divides by the plate area and unit 0 multiplies by it, then 0.5 is added and the
    // result truncated toward zero, so -1000 / 2 gives -500 + 0.5 = -499.5 and then -499; a zero,
    // NaN or infinite area leaves every load as it was.
    for (const Case& c : cases) {
        CTarnDoc doc;
        PROJECT_INFO& info = doc.GetProjectInfo();
        info.loadUnit = c.unit;
        info.plateArea = c.area;
        info.loadAxisMax = c.load;
        Fill(doc, {1, 2});
        for (int g = 0; g < 2; ++g)
            for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j) {
                READING_REC r = At(doc, g, j);
                r.load = c.load;
                doc.GetTestData().SetReading(r, g, j);
            }
        // The first mark follows the case's load; only the second, at 1000, is checked after
        // conversion.
        doc.AddMark(c.load, 1.0);
        doc.AddMark(1000, 2.0);

        doc.ConvertLoadUnits();
        for (int g = 0; g < 2; ++g)
            for (int j = 0; j < doc.GetTestData().GetReadingCount(g); ++j)
                EXPECT_EQ(At(doc, g, j).load, c.expected) << c.load << " / " << c.area;
        // The load axis maximum is converted and rounded like the reading loads.
        EXPECT_EQ(info.loadAxisMax, c.expected);
        const bool converts = c.area != 0.0 && std::isfinite(c.area);
        // Marks take the plain quotient or product, e.g. 1000 / 2 = 500 with unit 1, and keep 1000
        // when the area blocks conversion.
        const double markLoad = !converts ? 1000.0 : c.unit ? 1000.0 / c.area : 1000.0 * c.area;
        EXPECT_EQ(doc.GetMarks()[1].load, markLoad); // marks are not rounded
        EXPECT_EQ(doc.GetMarks()[1].settlement, 2.0);
    }
}

TEST(ReadingOpsUnits, MarkLoadsKeepFractions) {
    CTarnDoc doc;
    doc.GetProjectInfo().loadUnit = 1;
    doc.GetProjectInfo().plateArea = 3.0;
    doc.AddMark(1000, 0.0);
    doc.ConvertLoadUnits();
    // 1000 / 3 keeps its fraction instead of being rounded to 333.
    EXPECT_DOUBLE_EQ(doc.GetMarks()[0].load, 1000.0 / 3.0);
}

TEST(ReadingOpsTimes, DefaultSchedules) {
    CTarnDoc doc;
    Fill(doc, {8});
    // The second Fill appends a six-reading unloading grade at position 1, though its readings
    // carry grade number 0.
    Fill(doc, {6}, 0);
    doc.RecalcReadingTimes();
    // Minutes accumulate: reading 0 takes interval 0 and reading j adds interval j to reading j -
    // 1, so the default load intervals are 0, 5, 10, 15, 15, 15, 30, 30 and the unloading ones 0,
    // 15, 15, 30, 180, 180.
    EXPECT_EQ(Minutes(doc, 0), (std::vector<int>{0, 5, 15, 30, 45, 60, 90, 120}));
    EXPECT_EQ(Minutes(doc, 1), (std::vector<int>{0, 15, 30, 60, 240, 420}));
}

TEST(ReadingOpsTimes, ReadingsPastTheTwelfthKeepUsingTheTwelfthInterval) {
    CTarnDoc doc;
    for (int i = 0; i < 11; ++i)
        doc.GetProjectInfo().loadIntervals[i] = i;
    doc.GetProjectInfo().loadIntervals[11] = 100;
    Fill(doc, {14});
    doc.RecalcReadingTimes();
    const std::vector<int> m = Minutes(doc, 0);
    // Reading 10 is 0 + 1 + ... + 10 = 55; from reading 11 on every reading adds interval 11,
    // giving 155, 255 and 355.
    EXPECT_EQ(m[10], 55);
    EXPECT_EQ(m[11], 155);
    EXPECT_EQ(m[12], 255);
    EXPECT_EQ(m[13], 355);
}

TEST(ReadingOpsTimes, EachReadingPicksTheTableOfItsOwnFlag) {
    CTarnDoc doc;
    Fill(doc, {3});
    READING_REC r = At(doc, 0, 1);
    r.loading = 2; // anything but 1 reads the unloading table
    doc.GetTestData().SetReading(r, 0, 1);
    doc.RecalcReadingTimes();
    // Reading 1 uses the unloading table and readings 0 and 2 the loading one: 0, then 0 + 15,
    // then 15 + 10 = 25.
    EXPECT_EQ(Minutes(doc, 0), (std::vector<int>{0, 15, 25}));
}

TEST(ReadingOpsTimes, FirstReadingTakesTheDisplacementsOfTheGradeBefore) {
    CTarnDoc doc;
    Fill(doc, {1, 2, 3, 2});
    const CTestData before = doc.GetTestData();
    // Grade 0 has one reading, so grade 1's first reading takes that one; grade 3's takes reading
    // 2 of grade 2, whose channel 15 is 22 + 15 / 4 = 25.75.
    doc.RecalcReadingTimes();
    for (int g = 1; g < 4; ++g) {
        const READING_REC& first = At(doc, g, 0);
        const COneGradeData& prev = *doc.GetTestData().GetGrade(g - 1);
        EXPECT_EQ(std::memcmp(first.displacement, prev[prev.GetSize() - 1].displacement,
                              sizeof first.displacement),
                  0)
            << g;
        EXPECT_EQ(first.average, (*before.GetGrade(g))[0].average); // the average stays
    }
    EXPECT_DOUBLE_EQ(At(doc, 3, 0).displacement[15], 25.75); // grade 2's last reading
    EXPECT_DOUBLE_EQ(At(doc, 0, 0).displacement[4], 1.0);    // grade 0 has no grade before
    EXPECT_DOUBLE_EQ(At(doc, 2, 1).displacement[0], 21.0);   // later readings keep theirs
}

TEST(ReadingOpsTimes, AbsurdIntervalsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int interval, expectedLast;
    } cases[] = {{kMax, kMax}, {kMin, kMin}};
    for (const Case& c : cases) {
        CTarnDoc doc;
        for (int& v : doc.GetProjectInfo().loadIntervals)
            v = c.interval;
        Fill(doc, {30});
        doc.RecalcReadingTimes();
        // Reading 0 takes interval 0 as it is, and the 29 further additions stop at the int limit
        // instead of wrapping.
        EXPECT_EQ(At(doc, 0, 0).minutes, c.interval);
        EXPECT_EQ(At(doc, 0, 29).minutes, c.expectedLast);
    }
}

} // namespace
} // namespace kpx
