// Building grades from instrument records and recomputing reading times, on any test.
#include "record/grade_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "record/reading_average.h"
#include "record/rounding.h"

namespace kpx {

namespace {

constexpr int kIntervalCount = 12;

int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The rounded means of a run's records over a list of N channels, into its readings: with
// N fixed the sums unroll, and one mean's chain of roundings overlaps the next.
template <int N>
void FillMeans(std::span<const RAW_RECORD> run, READING_REC* readings, const int* channels) {
    for (std::size_t j = 0; j < run.size(); ++j) {
        const double* displacement = run[j].displacement;
        readings[j].average = RoundedMeanOfEach([&](auto&& f) {
            for (int c = 0; c < N; ++c)
                f(displacement[channels[c]]);
        });
    }
}

template <std::size_t... N>
constexpr std::array<TimedGradeBuilder::MeansFiller, sizeof...(N)>
MeansFillers(std::index_sequence<N...>) {
    return {&FillMeans<static_cast<int>(N)>...};
}

constexpr auto kMeansFillers = MeansFillers(std::make_index_sequence<kChannelCount + 1>());

// The channels a reading's average takes, as a list for the unrolled means.
int AveragedChannels(const TEST_HEADER& header, int (&channels)[kChannelCount]) {
    const ChannelSet set = HeaderAverageChannels(header);
    std::copy(set.begin(), set.end(), channels);
    return set.Count();
}

// The interval before reading j of a grade in its loading direction; readings past the
// table take its last entry.
std::int32_t IntervalBefore(const PROJECT_INFO& project, std::int32_t loading, int j) {
    const std::int32_t* intervals = loading == 1 ? project.loadIntervals : project.unloadIntervals;
    return intervals[std::min(j, kIntervalCount - 1)];
}

} // namespace

void BuildGradesFromRaw(std::span<const RAW_RECORD> records, const TEST_HEADER& header,
                        CTestData& target) {
    int channels[kChannelCount];
    const int averaged = AveragedChannels(header, channels);

    // Each grade is sized once for its run of records and its readings written in place.
    int gradeNo = 0;
    int load = 0; // grade 0 is the zero-load grade whatever the first target load
    const std::size_t count = records.size();
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && records[end].gradeId == records[end - 1].gradeId)
            ++end;
        auto grade = COneGradeData::WithReadings(static_cast<int>(end - begin));
        READING_REC* readings = &(*grade)[0];
        for (std::size_t i = begin; i < end; ++i) {
            const RAW_RECORD& record = records[i];
            READING_REC& reading = readings[i - begin];
            reading.grade = gradeNo;
            reading.loading = record.loading;
            reading.load = load;
            reading.minutes = 0;
            std::memcpy(reading.displacement, record.displacement, sizeof reading.displacement);
            reading.average = RoundedMeanOf(record.displacement, channels, averaged);
        }
        target.AddTail(std::move(grade));
        ++gradeNo;
        if (end < count)
            load = records[end].targetLoad;
        begin = end;
    }
}

TimedGradeBuilder::TimedGradeBuilder(const TEST_HEADER& header, const PROJECT_INFO& project,
                                     CTestData& target)
    : m_target(target), m_project(project), m_averaged(AveragedChannels(header, m_channels)) {
    m_fillMeans = kMeansFillers[static_cast<std::size_t>(m_averaged)];
}

void TimedGradeBuilder::AddGrade(std::span<const RAW_RECORD> run) {
    if (run.empty())
        return;
    const int n = static_cast<int>(run.size());
    auto grade = COneGradeData::WithReadings(n);
    READING_REC* readings = &(*grade)[0];
    // Grade 0 is the zero-load grade whatever the first target load; the others take the
    // target load of their first record.
    const std::int32_t load = m_gradeNo == 0 ? 0 : run[0].targetLoad;
    std::int64_t minutes = 0; // wide enough for any count of any int intervals
    for (int j = 0; j < n; ++j) {
        const RAW_RECORD& record = run[static_cast<std::size_t>(j)];
        READING_REC& reading = readings[j];
        reading.grade = m_gradeNo;
        reading.loading = record.loading;
        reading.load = load;
        minutes += IntervalBefore(m_project, record.loading, j);
        reading.minutes = SaturateToInt(minutes);
        // The first reading shows the displacements of the grade before; its mean stays that
        // of its own record.
        const double* shown = j == 0 && m_hasBefore ? m_lastBefore : record.displacement;
        std::memcpy(reading.displacement, shown, sizeof reading.displacement);
    }
    m_fillMeans(run, readings, m_channels);
    std::memcpy(m_lastBefore, readings[n - 1].displacement, sizeof m_lastBefore);
    m_hasBefore = true;
    m_target.AddTail(std::move(grade));
    ++m_gradeNo;
}

void BuildTimedGradesFromRaw(std::span<const RAW_RECORD> records, const TEST_HEADER& header,
                             const PROJECT_INFO& project, CTestData& target) {
    if (target.GetGradeCount() > 0) {
        // The first new grade takes the displacements of the last grade already there.
        BuildGradesFromRaw(records, header, target);
        RecalcReadingTimes(target, project);
        return;
    }
    TimedGradeBuilder builder(header, project, target);
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= records.size(); ++i)
        if (i == records.size() || records[i].gradeId != records[i - 1].gradeId) {
            builder.AddGrade(records.subspan(begin, i - begin));
            begin = i;
        }
}

void RecalcReadingTimes(CTestData& data, const PROJECT_INFO& project) {
    const int grades = data.GetGradeCount();
    for (int g = 0; g < grades; ++g) {
        COneGradeData* grade = data.GetGrade(g);
        if (!grade)
            continue;
        const COneGradeData* before = g > 0 ? data.GetGrade(g - 1) : nullptr;
        // Wide enough for any count of any int intervals; minutes saturate instead.
        std::int64_t sum = 0;
        const int n = grade->GetSize();
        for (int j = 0; j < n; ++j) {
            READING_REC& reading = (*grade)[j];
            if (j == 0 && before && before->GetSize() > 0) {
                const READING_REC& last = (*before)[before->GetSize() - 1];
                std::copy_n(last.displacement, kChannelCount, reading.displacement);
            }
            sum += IntervalBefore(project, reading.loading, j);
            reading.minutes = SaturateToInt(sum);
        }
    }
}

} // namespace kpx
