// Readings, grades and the test: queries, edits and the growth rule of a grade's array.
#include "record/test_data.h"

#include "platform/archive.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace kpx {
namespace {

// These tests cover COneGradeData, a growable array of READING_REC, and CTestData, a list of owned
// grades with query and edit methods. Reading builds one record whose first displacement equals
// its average. MakeTest stacks such records into grades, giving load 100 per grade index and
// minutes 0, 5, 10, and so on. GradeNumbers flattens the stored grade field of every reading in
// order. The array tests pin capacity growth, zero-filling, self-insertion, combined allocation
// and serialization; the CTestData tests pin neutral results for bad indices, extremes,
// renumbering and inserted grades.
READING_REC Reading(int grade, int loading, int load, int minutes, double avg) {
    READING_REC r;
    r.grade = grade;
    r.loading = loading;
    r.load = load;
    r.minutes = minutes;
    r.displacement[0] = avg;
    r.average = avg;
    return r;
}

// grades[g] lists the averages of grade g's readings; minutes 0, 5, 10, ...
CTestData MakeTest(const std::vector<std::vector<double>>& grades, int loading = 1) {
    CTestData t;
    for (std::size_t g = 0; g < grades.size(); ++g) {
        // Each grade is heap-allocated and its ownership passes to the test through AddTail.
        auto grade = std::make_unique<COneGradeData>();
        for (std::size_t r = 0; r < grades[g].size(); ++r)
            grade->Add(Reading(int(g), loading, int(g) * 100, int(r) * 5, grades[g][r]));
        t.AddTail(std::move(grade));
    }
    return t;
}

// Goes through GetReading, so the result shows the grade number stored in each record rather than
// the grade's position.
std::vector<int> GradeNumbers(const CTestData& t) {
    std::vector<int> out;
    for (int g = 0; g < t.GetGradeCount(); ++g)
        for (int r = 0; r < t.GetReadingCount(g); ++r) {
            READING_REC rec;
            t.GetReading(rec, g, r);
            out.push_back(rec.grade);
        }
    return out;
}

TEST(GradeArray, AddGrowsAtCapacitiesOneFiveNine) {
    COneGradeData grade;
    std::vector<int> capacities;
    // Capacity is recorded only when it changes during 60 adds, that is, at each reallocation.
    for (int i = 0; i < 60; ++i) {
        const int before = grade.GetCapacity();
        grade.Add(READING_REC{});
        // From 41 the steps are 41 / 8 = 5, giving 46; 46 / 8 = 5, giving 51; 51 / 8 = 6, giving
        // 57; and 57 / 8 = 7, giving 64.
        if (grade.GetCapacity() != before)
            capacities.push_back(grade.GetCapacity());
    }
    // Step 4 while size / 8 is below 4; from size 41 the step is size / 8.
    EXPECT_EQ(capacities,
              (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64}));
}

TEST(GradeArray, SetSizeZeroFillsFreesAndKeepsCapacity) {
    COneGradeData grade;
    grade.Add(Reading(0, 1, 7, 0, 1.5));
    // Growing from 1 to 3 keeps reading 0 and zero-fills readings 1 and 2.
    grade.SetSize(3);
    EXPECT_EQ(grade[0].load, 7);
    EXPECT_EQ(grade[2].load, 0);
    // Shrinking keeps the block that SetSize(3) allocated.
    grade.SetSize(1);
    EXPECT_EQ(grade.GetCapacity(), 5); // 1 + a step of 4
    grade[0].load = 9;
    grade.SetSize(2);
    EXPECT_EQ(grade[1].load, 0) << "regrown readings are zero-filled, not stale";
    // A size of 0 frees the block, so the capacity drops to 0 too.
    grade.SetSize(0);
    EXPECT_EQ(grade.GetCapacity(), 0);
}

TEST(GradeArray, SizeForOverwriteKeepsTheReadingsBeforeAndTheGrowthRule) {
    COneGradeData grade;
    for (int i = 0; i < 3; ++i)
        grade.Add(Reading(0, 1, 10 + i, 0, 0.5));
    ASSERT_EQ(grade.GetCapacity(), 5);
    // Returns the first reading so the caller can write the new slots directly. The test writes
    // every slot past the old size before reading any of them.
    READING_REC* readings = grade.SetSizeForOverwrite(10);
    EXPECT_EQ(grade.GetSize(), 10);
    EXPECT_EQ(grade.GetCapacity(), 10); // the request, being more than 5 + a step of 4
    EXPECT_EQ(readings, &grade[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readings[i].load, 10 + i);
    for (int i = 3; i < 10; ++i)
        readings[i] = Reading(0, 1, 20 + i, 0, 0.5);
    EXPECT_EQ(grade[9].load, 29);
    // Shrunk and grown again, the regrown readings are zero-filled as ever.
    grade.SetSize(4);
    // Reading 3 survives the shrink to 4, while readings 4 and 5 come back zeroed.
    grade.SetSize(6);
    EXPECT_EQ(grade[3].load, 23);
    EXPECT_EQ(grade[4].load, 0);
    EXPECT_EQ(grade[5].load, 0);
    // A first block is exactly the size asked; copies are whole.
    COneGradeData fresh;
    fresh.SetSizeForOverwrite(12)[11] = Reading(0, 1, 7, 0, 0.5);
    EXPECT_EQ(fresh.GetCapacity(), 12);
    fresh.SetSizeForOverwrite(1)[0] = Reading(0, 1, 8, 0, 0.5);
    // The copy takes all 6 readings of grade, including the zero-filled readings 4 and 5.
    const COneGradeData copy(grade);
    EXPECT_EQ(copy.GetSize(), 6);
    EXPECT_EQ(copy[3].load, 23);
    EXPECT_EQ(copy[5].load, 0);
    // A request for 0 returns null and frees the block.
    EXPECT_EQ(grade.SetSizeForOverwrite(0), nullptr);
    EXPECT_EQ(grade.GetCapacity(), 0);
}

TEST(GradeArray, GradeWithItsReadingsInOneAllocationBehavesAsAnother) {
    // Made with its readings, grown out of them, emptied, regrown; copied, assigned, destroyed
    // through its base: the sanitizer build checks every block is freed once, by its owner.
    for (const int grow : {0, 2, 40}) {
        // The grade and its 3 readings come from one allocation, so the capacity starts at exactly
        // 3.
        std::unique_ptr<COneGradeData> grade = COneGradeData::WithReadings(3);
        ASSERT_EQ(grade->GetSize(), 3);
        EXPECT_EQ(grade->GetCapacity(), 3);
        for (int i = 0; i < 3; ++i)
            (*grade)[i] = Reading(0, 1, 10 + i, 0, 0.5);
        for (int i = 0; i < grow; ++i)
            grade->Add(Reading(0, 1, 20 + i, 0, 0.5));
        EXPECT_EQ((*grade)[2].load, 12);
        // With 40 adds the capacity climbs 3, 7, 11, up to 39 and then 43, which just holds the 43
        // readings.
        if (grow > 0) {
            EXPECT_EQ(grade->GetCapacity(), grow == 2 ? 7 : 43); // steps of 4 from 3
            EXPECT_EQ((*grade)[3 + grow - 1].load, 20 + grow - 1);
        }
        COneGradeData copy(*grade);
        EXPECT_EQ(copy.GetSize(), 3 + grow);
        EXPECT_EQ(copy[1].load, 11);
        std::unique_ptr<COneGradeData> other = COneGradeData::WithReadings(5);
        *other = *grade;
        EXPECT_EQ(other->GetSize(), 3 + grow);
        EXPECT_EQ((*other)[0].load, 10);
        // Emptying releases the capacity even when the readings share the grade's allocation, and
        // regrowth zero-fills.
        grade->SetSize(0);
        EXPECT_EQ(grade->GetCapacity(), 0);
        grade->SetSize(2);
        EXPECT_EQ((*grade)[1].load, 0);
        // Leaves the scope as a CObject, so destruction runs through the base type.
        std::unique_ptr<CObject> asObject = std::move(other);
    }
    // A grade made with zero readings has no capacity.
    EXPECT_EQ(COneGradeData::WithReadings(0)->GetCapacity(), 0);
}

TEST(GradeArray, InsertAndRemove) {
    COneGradeData grade;
    for (int i = 0; i < 3; ++i)
        grade.Add(Reading(0, 1, i, 0, 0));
    // Inserts two copies at index 1, which shifts the old readings 1 and 2 to the end.
    grade.InsertAt(1, Reading(0, 1, 9, 0, 0), 2);
    std::vector<int> loads;
    for (int i = 0; i < grade.GetSize(); ++i)
        loads.push_back(grade[i].load);
    EXPECT_EQ(loads, (std::vector<int>{0, 9, 9, 1, 2}));

    grade.InsertAt(7, Reading(0, 1, 5, 0, 0)); // past the end: zero-filled gap
    EXPECT_EQ(grade.GetSize(), 8);
    EXPECT_EQ(grade[5].load, 0);
    EXPECT_EQ(grade[7].load, 5);

    // Goes from 0, 9, 9, 1, 2, 0, 0, 5 to 0, 1, 2, 0, 0, 5 by removing both copies of 9.
    grade.RemoveAt(1, 2);
    EXPECT_EQ(grade.GetSize(), 6);
    EXPECT_EQ(grade[1].load, 1);
}

// Add must take its value before the old block is released, because grade[0] refers into that
// block.
TEST(GradeArray, AddOfItsOwnElementSurvivesReallocation) {
    COneGradeData grade;
    grade.Add(Reading(0, 1, 42, 0, 0));
    grade.Add(grade[0]); // capacity 1: the block moves during the add
    EXPECT_EQ(grade[1].load, 42);
}

TEST(GradeArray, SerializeRoundTripAndCreationByName) {
    COneGradeData grade;
    grade.Add(Reading(2, 1, 300, 5, 1.25));
    grade.Add(Reading(2, 1, 300, 15, 1.5));
    Archive out;
    grade.Serialize(out);
    // 2 bytes of reading count plus 152 bytes for each reading.
    ASSERT_EQ(out.Buffer().size(), 2u + 2 * 152);

    // Creation by class name requires COneGradeData to be registered for dynamic creation.
    auto object = CreateObject("COneGradeData");
    ASSERT_TRUE(object);
    auto* loaded = dynamic_cast<COneGradeData*>(object.get());
    ASSERT_TRUE(loaded);
    Archive in(out.Buffer());
    loaded->Serialize(in);
    ASSERT_EQ(loaded->GetSize(), 2);
    EXPECT_EQ((*loaded)[1].minutes, 15);
    EXPECT_EQ((*loaded)[1].average, 1.5);
}

TEST(GradeArray, SerializeRefusesACountTheArchiveCannotHold) {
    const std::uint8_t bytes[] = {0xFE, 0xFF, 0, 0}; // 65534 readings announced, none there
    Archive in(bytes);
    COneGradeData grade;
    // The announced 65534 readings at 152 bytes each far exceed the 2 bytes left, so Serialize
    // throws and the grade stays empty.
    EXPECT_THROW(grade.Serialize(in), ArchiveError);
    EXPECT_EQ(grade.GetSize(), 0);
}

TEST(TestData, EmptyTestAndMissingGradesGiveNeutralValues) {
    CTestData t;
    EXPECT_EQ(t.GetGradeCount(), 0);
    EXPECT_EQ(t.GetTotalReadingCount(), 0);
    // Even an empty test counts one time point.
    EXPECT_EQ(t.GetTimePointCount(), 1);
    int load = 7;
    double maxAvg = 7, minAvg = 7;
    // The outputs start at 7 to show that GetExtremes overwrites them with zeros.
    t.GetExtremes(load, maxAvg, minAvg);
    EXPECT_EQ(load, 0);
    EXPECT_EQ(maxAvg, 0.0);
    EXPECT_EQ(minAvg, 0.0);

    t = MakeTest({{0.0}, {1.0, 2.0}});
    // Grades -1, 2 and 100 lie outside the test's two grades. Load and time report -1, count and
    // settlement 0, and both reading accessors return false.
    for (int g : {-1, 2, 100}) {
        EXPECT_EQ(t.GetGradeLoad(g), -1);
        EXPECT_EQ(t.GetGradeTime(g), -1);
        EXPECT_EQ(t.GetReadingCount(g), 0);
        EXPECT_EQ(t.GetGradeSettlement(g), 0.0);
        READING_REC r;
        EXPECT_FALSE(t.GetReading(r, g, 0));
        EXPECT_FALSE(t.SetReading(r, g, 0));
    }
    t.DeleteGrade(5);
    t.InsertGradeAfter(5);
    t.InsertReading(5, 0);
    t.DeleteReading(1, 9); // a bad position changes nothing
    // Still the three readings that MakeTest created.
    EXPECT_EQ(t.GetTotalReadingCount(), 3);
}

// Within an existing grade, a bad reading index returns true but copies or changes nothing.
TEST(TestData, ReadingOutOfRangeInAnExistingGradeReportsTheGrade) {
    CTestData t = MakeTest({{1.0}});
    READING_REC r = Reading(9, 9, 9, 9, 9);
    EXPECT_TRUE(t.GetReading(r, 0, 3));
    EXPECT_EQ(r.load, 9) << "nothing copied";
    EXPECT_TRUE(t.SetReading(r, 0, -1));
    // SetReading at -1 left reading 0's average of 1.0 in place.
    EXPECT_EQ(t.GetGradeSettlement(0), 1.0);
}

TEST(TestData, QueriesOfAGrade) {
    CTestData t = MakeTest({{0.0}, {0.5, 1.0, 1.5}, {2.0, 2.5}});
    // 2 * 100, from MakeTest.
    EXPECT_EQ(t.GetGradeLoad(2), 200);
    // Matches the last reading of grade 1, whose readings are at minutes 0, 5 and 10. The
    // settlement is likewise its last average.
    EXPECT_EQ(t.GetGradeTime(1), 10);
    EXPECT_EQ(t.GetGradeSettlement(1), 1.5);
    EXPECT_EQ(t.GetTotalReadingCount(), 6);
    EXPECT_EQ(t.GetTimePointCount(), 4);
    EXPECT_EQ(t.GetLoadGradeCount(), 3);
}

TEST(TestData, ExtremesKeepZeroAsBoundAndUseOnlyLastReadingOfUnloading) {
    int load;
    double maxAvg, minAvg;
    CTestData uplift = MakeTest({{-0.5}, {-1.0, -2.0}});
    // With every average negative, the maximum stays at the zero bound and the minimum is the
    // lowest average, -2.0.
    uplift.GetExtremes(load, maxAvg, minAvg);
    EXPECT_EQ(maxAvg, 0.0);
    EXPECT_EQ(minAvg, -2.0);

    CTestData down = MakeTest({{0.5}, {1.0, 3.0}});
    down.GetExtremes(load, maxAvg, minAvg);
    // 100 is the largest grade load.
    EXPECT_EQ(load, 100);
    EXPECT_EQ(maxAvg, 3.0);
    EXPECT_EQ(minAvg, 0.0);

    // An unloading grade whose middle reading is larger than its last.
    CTestData unload = MakeTest({{0.0}, {4.0, 9.0, 5.0}}, 0);
    // With loading 0 only the grade's last reading counts, so the maximum is 5.0 rather than the
    // middle 9.0.
    unload.GetExtremes(load, maxAvg, minAvg);
    EXPECT_EQ(maxAvg, 5.0);

    CTestData negative = MakeTest({{0.0}});
    READING_REC r;
    negative.GetReading(r, 0, 0);
    r.load = -750;
    negative.SetReading(r, 0, 0);
    negative.GetExtremes(load, maxAvg, minAvg);
    // A negative load is reported as its magnitude.
    EXPECT_EQ(load, 750);
}

TEST(TestData, DeleteGradeRenumbersLaterGrades) {
    CTestData t = MakeTest({{0.0}, {1.0, 1.1}, {2.0}, {3.0, 3.1}});
    t.DeleteGrade(1);
    ASSERT_EQ(t.GetGradeCount(), 3);
    // The grades after the deleted one drop by one, so old grades 2 and 3 become 1 and 2.
    EXPECT_EQ(GradeNumbers(t), (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(t.GetGradeSettlement(1), 2.0);
}

TEST(TestData, RenumberingWrapsGradeNumbersAtTheEndsOfTheRange) {
    // A read file keeps its stored grade numbers, whatever they are.
    CTestData t = MakeTest({{0.0}, {1.0}, {2.0}, {3.0}});
    const int lowest = std::numeric_limits<std::int32_t>::min();
    const int highest = std::numeric_limits<std::int32_t>::max();
    // Grade 2 gets the lowest int and grade 3 the highest.
    for (auto [g, number] : {std::pair{2, lowest}, std::pair{3, highest}}) {
        READING_REC r;
        t.GetReading(r, g, 0);
        r.grade = number;
        t.SetReading(r, g, 0);
    }
    // Deletion decrements the later numbers. lowest - 1 wraps to highest, and highest becomes
    // highest - 1.
    t.DeleteGrade(1);
    EXPECT_EQ(GradeNumbers(t), (std::vector<int>{0, highest, highest - 1}));
    // The new grade 1 has two readings. The later numbers increment, so highest wraps to lowest
    // and highest - 1 becomes highest.
    t.InsertGradeAfter(0);
    EXPECT_EQ(GradeNumbers(t), (std::vector<int>{0, 1, 1, lowest, highest}));
}

TEST(TestData, InsertGradeAfterRepeatsLastReadingAtFirstTwoTimes) {
    CTestData t = MakeTest({{0.0}, {1.0}, {1.0, 2.0, 3.21}, {4.0, 5.0}});
    // Copies grade 2's last reading (average 3.21, load 200) into two readings numbered 3, at the
    // minutes of grade 2's first two readings, 0 and 5. The old grade 3 becomes 4.
    t.InsertGradeAfter(2);
    ASSERT_EQ(t.GetGradeCount(), 5);
    ASSERT_EQ(t.GetReadingCount(3), 2);
    for (int r = 0; r < 2; ++r) {
        READING_REC rec;
        t.GetReading(rec, 3, r);
        EXPECT_EQ(rec.grade, 3);
        EXPECT_EQ(rec.minutes, r * 5);
        EXPECT_EQ(rec.displacement[0], 3.21);
        EXPECT_EQ(rec.average, 3.21);
        EXPECT_EQ(rec.load, 200);
        EXPECT_EQ(rec.loading, 1);
    }
    EXPECT_EQ(GradeNumbers(t), (std::vector<int>{0, 1, 2, 2, 2, 3, 3, 4, 4}));
}

TEST(TestData, InsertGradeAfterSingleReadingSharesItsMinutes) {
    CTestData t = MakeTest({{0.0}, {1.0}});
    READING_REC r;
    t.GetReading(r, 1, 0);
    r.minutes = 30;
    t.SetReading(r, 1, 0);
    // Grade 1 has only one reading, so both new readings take its 30 minutes.
    t.InsertGradeAfter(1);
    READING_REC a, b;
    t.GetReading(a, 2, 0);
    t.GetReading(b, 2, 1);
    EXPECT_EQ(a.minutes, 30);
    EXPECT_EQ(b.minutes, 30);
}

TEST(TestData, InsertAndDeleteReading) {
    CTestData t = MakeTest({{0.0}, {1.0, 2.0, 3.0}});
    // Inserts a copy of reading 1 at position 1, so the averages 1, 2, 3 become 1, 2, 2, 3.
    t.InsertReading(1, 1);
    std::vector<double> avgs;
    for (int r = 0; r < t.GetReadingCount(1); ++r) {
        READING_REC rec;
        t.GetReading(rec, 1, r);
        avgs.push_back(rec.average);
    }
    EXPECT_EQ(avgs, (std::vector<double>{1.0, 2.0, 2.0, 3.0}));
    // Deleting reading 0 leaves 3 readings.
    t.DeleteReading(1, 0);
    EXPECT_EQ(t.GetReadingCount(1), 3);
}

TEST(TestData, CopyIsDeep) {
    CTestData t = MakeTest({{0.0}, {1.0}});
    // The grades are copied, not shared, so clearing the original leaves both grades of the copy
    // intact.
    CTestData copy = t;
    t.DeleteAllGrades();
    EXPECT_EQ(copy.GetGradeCount(), 2);
    EXPECT_EQ(copy.GetGradeSettlement(1), 1.0);
}

} // namespace
} // namespace kpx
