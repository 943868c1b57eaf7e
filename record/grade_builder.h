// Building grades from instrument records and recomputing reading times, on any test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "record/project_info.h"
#include "record/raw_record.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

// Collects readings into the current grade and hands closed grades to the test, so that the
// grade at position g always carries grade number g.
class GradeBuilder {
public:
    explicit GradeBuilder(CTestData& target) : m_target(target) {}

    int GradeNumber() const { return m_gradeNo; }
    void SetLoad(int load) { m_load = load; }

    void Add(const RAW_RECORD& record, double average) {
        READING_REC reading{};
        reading.grade = m_gradeNo;
        reading.loading = record.loading;
        reading.load = m_load;
        reading.minutes = 0;
        std::copy_n(record.displacement, kChannelCount, reading.displacement);
        reading.average = average;
        if (!m_current)
            m_current = std::make_unique<COneGradeData>();
        m_current->Add(reading);
    }

    // The grade number moves on only when a grade was actually appended.
    bool Close() {
        if (!m_current)
            return false;
        m_target.AddTail(std::move(m_current));
        ++m_gradeNo;
        return true;
    }

private:
    CTestData& m_target;
    std::unique_ptr<COneGradeData> m_current;
    int m_gradeNo = 0;
    int m_load = 0; // grade 0 is the zero-load grade whatever the first target load
};

// Appends grades built from instrument records to target: grade 0 at zero load, then a grade
// wherever the grade id changes, at the target load of its first record. Averages over the
// channels whose header bytes enabled, use and averaged are all 1.
void BuildGradesFromRaw(std::span<const RAW_RECORD> records, const TEST_HEADER& header,
                        CTestData& target);

// BuildGradesFromRaw followed by RecalcReadingTimes, grade by grade as a reader takes the
// records (while they are still in the cache), into a test that starts empty: each grade is
// sized once and its readings written in place.
class TimedGradeBuilder {
public:
    TimedGradeBuilder(const TEST_HEADER& header, const PROJECT_INFO& project, CTestData& target);

    // Appends the next grade, built from its run of records (those up to where the grade id
    // next changes); an empty run appends nothing.
    void AddGrade(std::span<const RAW_RECORD> run);

    using MeansFiller = void (*)(std::span<const RAW_RECORD> run, READING_REC* readings,
                                 const int* channels);

private:
    CTestData& m_target;
    PROJECT_INFO m_project; // its interval tables give the reading times
    int m_channels[kChannelCount];
    int m_averaged = 0;
    MeansFiller m_fillMeans = nullptr; // for m_averaged channels
    int m_gradeNo = 0;
    // The last reading of the grade before, whose displacements the next grade's first takes.
    double m_lastBefore[kChannelCount];
    bool m_hasBefore = false;
};

// The same result as BuildGradesFromRaw followed by RecalcReadingTimes on target.
void BuildTimedGradesFromRaw(std::span<const RAW_RECORD> records, const TEST_HEADER& header,
                             const PROJECT_INFO& project, CTestData& target);

// Reading times from the project's interval tables, and the first reading of every grade
// after grade 0 takes the displacements of the last reading before it.
void RecalcReadingTimes(CTestData& grades, const PROJECT_INFO& project);

} // namespace kpx
