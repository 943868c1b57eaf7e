// Grades from instrument records, the restore from raw records, and the unloading grades.
#include "record/tarn_doc.h"

#include "platform/view.h"
#include "record/grade_builder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace kpx {
namespace {

// Channel c gets disp + c / 4, so disp 1.0 gives 1.0, 1.25, 1.5 and so on; only the grade id,
// loading flag, target load and displacements are assigned here.
RAW_RECORD Raw(int gradeId, int loading, int target, double disp = 0.0) {
    RAW_RECORD r;
    r.gradeId = gradeId;
    r.loading = loading;
    r.targetLoad = target;
    for (int c = 0; c < kChannelCount; ++c)
        r.displacement[c] = disp + c * 0.25;
    return r;
}

// Channels 0 and 1 enabled, test piles and averaged.
void TwoAveragedChannels(TEST_HEADER& h) {
    for (int c = 0; c < 2; ++c)
        h.channelEnabled[c] = h.channelUse[c] = h.averaged[c] = 1;
}

// One grade reduced to its reading count, its grade load and the loading flag of its first
// reading; the defaulted equality lets whole vectors of them be compared in one EXPECT_EQ.
struct Grade {
    int readings, load, loading;
    bool operator==(const Grade&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Grade& g) {
    return os << "{" << g.readings << " at " << g.load << ", flag " << g.loading << "}";
}

// Only reading 0 supplies the flag, so a grade whose later readings are unloading still shows flag
// 1, as grade 1 of the first test does.
std::vector<Grade> Shape(const CTestData& t) {
    std::vector<Grade> out;
    for (int g = 0; g < t.GetGradeCount(); ++g) {
        READING_REC r{};
        t.GetReading(r, g, 0);
        out.push_back({t.GetReadingCount(g), t.GetGradeLoad(g), r.loading});
    }
    return out;
}

// Every reading of the grade at position g carries grade number g and the grade's load and flag.
void ExpectConsistent(const CTestData& t) {
    for (int g = 0; g < t.GetGradeCount(); ++g) {
        // An empty grade ends the check; an ASSERT in a void helper returns from the helper, not
        // from the calling test, which still records the failure.
        ASSERT_GT(t.GetReadingCount(g), 0) << g;
        READING_REC first{};
        t.GetReading(first, g, 0);
        for (int j = 0; j < t.GetReadingCount(g); ++j) {
            READING_REC r{};
            t.GetReading(r, g, j);
            EXPECT_EQ(r.grade, g);
            EXPECT_EQ(r.load, first.load);
            EXPECT_EQ(r.loading, first.loading);
        }
    }
}

// Keeps every OnUpdate call as (sender, hint, object), so a test can count the notifications the
// document sends its views and inspect their arguments.
struct RecordingView : View {
    std::vector<std::tuple<View*, std::intptr_t, void*>> calls;
    void OnUpdate(View* sender, std::intptr_t hint, void* object) override {
        calls.emplace_back(sender, hint, object);
    }
};

TEST(RawBuildGrades, NewGradeWhereverTheGradeIdChanges) {
    CTarnDoc doc;
    TwoAveragedChannels(doc.m_TestHeader);
    // Grade ids 5, 5 then 6, 6, 6 make two grades of 2 and 3 readings; the last record is
    // unloading, yet it stays in grade 1 instead of opening a third grade.
    const std::vector<RAW_RECORD> raw = {Raw(5, 1, 100, 1.0), Raw(5, 1, 100, 1.1), Raw(6, 1, 200),
                                         Raw(6, 1, 300), Raw(6, 0, 300, 2.0)};
    CTestData t;
    doc.BuildGradesFromRaw(raw, t);
    // Grade 0 is at zero load whatever its target; grade 1 takes the target of its first record.
    EXPECT_EQ(Shape(t), (std::vector<Grade>{{2, 0, 1}, {3, 200, 1}}));
    READING_REC r{};
    t.GetReading(r, 1, 2);
    EXPECT_EQ(r.grade, 1);
    EXPECT_EQ(r.loading, 0); // each reading keeps its record's flag
    EXPECT_EQ(r.minutes, 0);
    // The displacements are copied from the record unchanged, channel 0 being 2.0 and channel 1
    // being 2.25.
    EXPECT_EQ(std::memcmp(r.displacement, raw[4].displacement, sizeof r.displacement), 0);
    // The mean of the counted channels is rounded to two decimals, 2.125 going up to 2.13.
    EXPECT_DOUBLE_EQ(r.average, 2.13); // (2.0 + 2.25) / 2 = 2.125
}

TEST(RawBuildGrades, AverageNeedsEnabledTestPileAndAveraged) {
    struct Case {
        int enabled, use, averaged;
        double expected;
    } cases[] = {
        {1, 1, 1, 1.13}, // channels 0 and 1: (1.0 + 1.25) / 2
        {0, 1, 1, 1.0},  {1, 0, 1, 1.0}, {1, 1, 0, 1.0}, {2, 1, 1, 1.0},
    };
    // Channel 0 always counts with 1.0, so the settlement falls to 1.0 whenever channel 1 drops
    // out; the enabled flag of 2 shows that only a flag of exactly 1 selects a channel.
    for (const Case& c : cases) {
        CTarnDoc doc;
        TEST_HEADER& h = doc.m_TestHeader;
        h.channelEnabled[0] = h.channelUse[0] = h.averaged[0] = 1;
        h.channelEnabled[1] = c.enabled;
        h.channelUse[1] = c.use;
        h.averaged[1] = c.averaged;
        RAW_RECORD rec = Raw(1, 1, 0);
        rec.displacement[0] = 1.0;
        rec.displacement[1] = 1.25;
        CTestData t;
        doc.BuildGradesFromRaw(std::span(&rec, 1), t);
        EXPECT_DOUBLE_EQ(t.GetGradeSettlement(0), c.expected) << c.enabled << c.use << c.averaged;
    }
    CTarnDoc none; // the new header enables nothing
    RAW_RECORD rec = Raw(1, 1, 0, 3.0);
    CTestData t;
    none.BuildGradesFromRaw(std::span(&rec, 1), t);
    // With no channel selected the grade settlement is 0, not the record's 3.0.
    EXPECT_EQ(t.GetGradeSettlement(0), 0.0);
}

TEST(RawBuildGrades, AppendsToWhatTheTargetHolds) {
    CTarnDoc doc;
    CTestData t;
    doc.BuildGradesFromRaw({}, t);
    EXPECT_EQ(t.GetGradeCount(), 0);
    const std::vector<RAW_RECORD> raw = {Raw(1, 1, 0), Raw(2, 1, 50)};
    // A second build adds after the grades already held instead of replacing them, so building the
    // same two records twice gives four grades.
    doc.BuildGradesFromRaw(raw, t);
    doc.BuildGradesFromRaw(raw, t);
    EXPECT_EQ(Shape(t), (std::vector<Grade>{{1, 0, 1}, {1, 50, 1}, {1, 0, 1}, {1, 50, 1}}));
}

// Every reading of both tests, byte for byte.
bool SameReadings(const CTestData& a, const CTestData& b) {
    if (a.GetGradeCount() != b.GetGradeCount())
        return false;
    for (int g = 0; g < a.GetGradeCount(); ++g) {
        const COneGradeData& x = *a.GetGrade(g);
        const COneGradeData& y = *b.GetGrade(g);
        // A byte comparison needs the same bit pattern in every field of every reading, which is
        // stricter than comparing values.
        if (x.GetSize() != y.GetSize() ||
            std::memcmp(&x[0], &y[0], sizeof(READING_REC) * std::size_t(x.GetSize())) != 0)
            return false;
    }
    return true;
}

TEST(RawBuildGrades, TimedBuildEqualsBuildThenReadingTimes) {
    // Runs of one reading in a row (each first reading takes the one before it), a grade
    // longer than the interval table, unloading readings, and minutes that saturate.
    std::vector<RAW_RECORD> raw;
    // Grade ids 1, 2, 3 and 5 hold one record each, so several first readings follow one another;
    // records 3 and 7 are unloading because i % 4 == 3.
    const int ids[] = {1, 2, 3, 4, 4, 5, 6, 6, 6};
    for (int i = 0; i < 9; ++i)
        raw.push_back(Raw(ids[i], i % 4 == 3 ? 0 : 1, 100 * ids[i], 0.1 * i));
    // Grade id 7 gets 14 records, two more than the 12 intervals, the last four of them unloading.
    for (int j = 0; j < 14; ++j)
        raw.push_back(Raw(7, j < 10 ? 1 : 0, 700, 3.0 + 0.01 * j));
    raw.push_back(Raw(8, 0, 0, 4.0));
    TEST_HEADER header{};
    TwoAveragedChannels(header);
    PROJECT_INFO project{};
    for (int k = 0; k < 12; ++k) {
        project.loadIntervals[k] = 5 * k + 1;
        // The unloading readings of grade id 7 sit at positions 10 to 13 and add unload intervals
        // 10, 11, 11 and 11; the repeated 2000000000 passes the int range, so the minutes must
        // saturate.
        project.unloadIntervals[k] = k == 11 ? 2000000000 : 15 * k;
    }
    // The run with two records already in both targets checks that the timed build matches the
    // plain one when it appends to a test that is not empty.
    for (const std::size_t before : {std::size_t(0), std::size_t(2)}) {
        CTestData want;
        CTestData got;
        BuildGradesFromRaw(std::span(raw).first(before), header, want);
        BuildGradesFromRaw(std::span(raw).first(before), header, got);
        BuildGradesFromRaw(raw, header, want);
        RecalcReadingTimes(want, project);
        BuildTimedGradesFromRaw(raw, header, project, got);
        EXPECT_TRUE(SameReadings(want, got)) << before;
    }
}

// Keeps rawCount equal to the number of records; RebuildFromRaw goes by that count, as
// UsesAtMostTheRecordsThatExist shows.
void SetRaw(CTarnDoc& doc, const std::vector<RAW_RECORD>& raw) {
    doc.GetRawRecords() = raw;
    doc.GetInstrumentInfo().rawCount = int(raw.size());
}

TEST(RawBuildRestore, FirstUnloadingRecordOnlySplitsTheGrades) {
    struct Case {
        const char* what;
        std::vector<RAW_RECORD> raw;
        std::vector<Grade> expected;
    } cases[] = {
        {"unloading record inside the last loading grade id",
         {Raw(1, 1, 0), Raw(1, 1, 0), Raw(2, 1, 100), Raw(2, 0, 80), Raw(2, 0, 80), Raw(3, 0, 0)},
         {{2, 0, 1}, {1, 100, 1}, {1, 80, 0}, {1, 0, 0}}},
        {"unloading record after a grade id change closes no grade",
         {Raw(1, 1, 0), Raw(1, 1, 0), Raw(2, 1, 100), Raw(2, 1, 100), Raw(3, 0, 70), Raw(3, 0, 80),
          Raw(4, 0, 0)},
         {{2, 0, 1}, {2, 100, 1}, {1, 80, 0}, {1, 0, 0}}},
        {"unloading record is the last record",
         {Raw(1, 1, 0), Raw(2, 1, 100), Raw(2, 1, 100), Raw(2, 0, 80)},
         {{1, 0, 1}, {2, 100, 1}}},
        {"last record is unloading after a grade id change",
         {Raw(1, 1, 0), Raw(1, 1, 0), Raw(2, 0, 80)},
         {{2, 0, 1}}},
        {"only an unloading record", {Raw(1, 0, 80)}, {}},
        {"unloading from the first record gives grade 0 the next record's target load",
         {Raw(1, 0, 80), Raw(1, 0, 80), Raw(2, 0, 0)},
         {{1, 80, 0}, {1, 0, 0}}},
        {"unloading from the first record, the next record in another grade id",
         {Raw(1, 0, 90), Raw(2, 0, 60), Raw(2, 0, 60)},
         {{2, 60, 0}}},
        {"later unloading records are readings",
         {Raw(1, 1, 0), Raw(1, 0, 0), Raw(2, 0, 60), Raw(2, 0, 60)},
         {{1, 0, 1}, {2, 60, 0}}},
    };
    // In every case the first unloading record is dropped and the record after it opens a new
    // grade even under the same grade id, as records 3 and 4 of the first case show; later
    // unloading records are ordinary readings, and each new grade takes the target load of its
    // first kept record.
    for (const Case& c : cases) {
        CTarnDoc doc;
        SetRaw(doc, c.raw);
        doc.RebuildFromRaw();
        const CTestData& t = doc.GetTestData();
        EXPECT_EQ(Shape(t), c.expected) << c.what;
        // Grade numbers follow position, so in the last case the grade built from grade id 2 is
        // numbered 1.
        ExpectConsistent(t);
    }
}

TEST(RawBuildRestore, UsesAtMostTheRecordsThatExist) {
    const std::vector<RAW_RECORD> raw = {Raw(1, 1, 0), Raw(2, 1, 100), Raw(3, 1, 200)};
    struct Case {
        int declared, grades;
    } cases[] = {{100, 3}, {2, 2}, {0, 0}, {-5, 0}};
    // The count is clamped to the records that exist, and a zero or negative count gives an empty
    // test.
    for (const Case& c : cases) {
        CTarnDoc doc;
        SetRaw(doc, raw);
        doc.GetInstrumentInfo().rawCount = c.declared;
        doc.RebuildFromRaw();
        EXPECT_EQ(doc.GetTestData().GetGradeCount(), c.grades) << c.declared;
    }
}

TEST(RawBuildRestore, TakesTheParametersOfTheInstrument) {
    CTarnDoc doc;
    TwoAveragedChannels(doc.m_TestHeader);
    // Grade ids 1, 2 and 3 have three, two and three records; record 5, the first unloading one,
    // is dropped.
    SetRaw(doc, {Raw(1, 1, 0, 1.0), Raw(1, 1, 0, 2.0), Raw(1, 1, 0, 3.0), Raw(2, 1, 100, 4.0),
                 Raw(2, 1, 100, 5.0), Raw(3, 0, 50, 6.0), Raw(3, 0, 50, 7.0), Raw(3, 0, 50, 8.0)});
    INSTRUMENT_INFO& inst = doc.GetInstrumentInfo();
    inst.testTypeCode = 2;
    inst.testDate = 1400000000;
    inst.channelUse[0] = kChannelTestPile;
    inst.channelUse[1] = kChannelAnchorPile;
    inst.channelUse[2] = kChannelTestPile;
    for (int i = 0; i < 12; ++i) {
        inst.loadIntervals[i] = i + 1;
        inst.unloadIntervals[i] = 10 * (i + 1);
    }
    RecordingView view;
    doc.AddView(&view);

    doc.RebuildFromRaw();
    const PROJECT_INFO& info = doc.GetProjectInfo();
    EXPECT_EQ(info.foundation, 1);
    EXPECT_EQ(info.testDate, 1400000000);
    // Channel uses are copied from the instrument, and in the channels checked each test-pile
    // channel becomes averaged and each other channel does not.
    EXPECT_EQ(std::vector<int>(info.channelUse, info.channelUse + 4),
              (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(std::vector<int>(info.averaged, info.averaged + 4), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(info.loadIntervals[11], 12);
    EXPECT_EQ(info.unloadIntervals[11], 120);

    const CTestData& t = doc.GetTestData();
    ASSERT_EQ(Shape(t), (std::vector<Grade>{{3, 0, 1}, {2, 100, 1}, {2, 50, 0}}));
    // Minutes are cumulative: reading 1 of grade 1 is load interval 0 plus load interval 1, 1 + 2
    // = 3; the unloading grade gives 10, then 10 + 20 = 30.
    READING_REC r{};
    t.GetReading(r, 1, 1);
    EXPECT_EQ(r.minutes, 3); // reading times come from the instrument's intervals
    EXPECT_EQ(r.average, 0.0);
    t.GetReading(r, 2, 0);
    EXPECT_EQ(r.minutes, 10);
    EXPECT_DOUBLE_EQ(r.displacement[0], 5.0); // the last displacements of grade 1
    t.GetReading(r, 2, 1);
    EXPECT_EQ(r.minutes, 30);
    EXPECT_DOUBLE_EQ(r.displacement[0], 8.0); // record 5 was the skipped one

    // The rebuild leaves the document modified and notifies the views once, with no sender, hint 0
    // and no object.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0], std::make_tuple(static_cast<View*>(nullptr), std::intptr_t{0},
                                             static_cast<void*>(nullptr)));
}

TEST(RawBuildRestore, FoundationFlagFromTheTestTypeCode) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}};
    for (auto [code, foundation] : cases) {
        CTarnDoc doc;
        // Starting from the opposite value proves the flag is written every time, not left as it
        // was; only codes 1 and 2 give a foundation test.
        doc.GetProjectInfo().foundation = 1 - foundation;
        doc.GetInstrumentInfo().testTypeCode = code;
        doc.RebuildFromRaw();
        EXPECT_EQ(doc.GetProjectInfo().foundation, foundation) << code;
    }
}

TEST(RawBuildUnloading, EveryOtherLoadDownToZero) {
    struct Case {
        int loadingGrades;
        std::vector<int> loads;
    } cases[] = {
        {11, {800, 600, 400, 200, 0}},
        {10, {700, 500, 300, 100, 0}},
        {3, {0}},
        {2, {0}},
        {1, {}},
        {0, {}},
    };
    // With 11 loading grades at loads 0 to 1000 the unloading grades take the loads of grades 8,
    // 6, 4, 2 and 0; with 10 they take those of grades 7, 5, 3, 1 and then 0; three or two loading
    // grades give only the zero grade, one or none give no unloading grade.
    for (const Case& c : cases) {
        CTarnDoc doc;
        for (int g = 0; g < c.loadingGrades; ++g) {
            auto grade = std::make_unique<COneGradeData>();
            READING_REC r{};
            r.grade = g;
            r.loading = 1;
            r.load = 100 * g;
            r.minutes = g; // recognisable first-reading minutes
            grade->Add(r);
            r.minutes = 60;
            r.average = 0.5 * g; // the final settlement is that of the last loading grade
            grade->Add(r);
            doc.GetTestData().AddTail(std::move(grade));
        }
        doc.AppendUnloadingGrades();

        const CTestData& t = doc.GetTestData();
        ASSERT_EQ(t.GetGradeCount(), c.loadingGrades + int(c.loads.size())) << c.loadingGrades;
        // s is the average of the last loading grade's last reading, 5.0 with 11 grades; every
        // unloading reading carries it as its average and in every channel.
        const double s = 0.5 * (c.loadingGrades - 1);
        for (std::size_t k = 0; k < c.loads.size(); ++k) {
            const int g = c.loadingGrades + int(k);
            ASSERT_EQ(t.GetReadingCount(g), 2);
            for (int j = 0; j < 2; ++j) {
                READING_REC r{};
                t.GetReading(r, g, j);
                EXPECT_EQ(r.grade, g);
                EXPECT_EQ(r.loading, 0);
                EXPECT_EQ(r.load, c.loads[k]);
                EXPECT_EQ(r.minutes, c.loads[k] / 100); // of the source grade's first reading
                EXPECT_EQ(r.average, s);
                for (double d : r.displacement)
                    EXPECT_EQ(d, s);
            }
        }
    }
}

} // namespace
} // namespace kpx
