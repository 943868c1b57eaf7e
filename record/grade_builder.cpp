// Building grades from instrument records and recomputing reading times, on any test.
#include "record/grade_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "record/rounding.h"

namespace kpx {

namespace {

constexpr int kIntervalCount = 12;

int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

void BuildGradesFromRaw(std::span<const RAW_RECORD> records, const TEST_HEADER& header,
                        CTestData& target) {
    int channels[kChannelCount];
    int averaged = 0;
    for (int c = 0; c < kChannelCount; ++c)
        if (header.channelEnabled[c] == 1 && header.channelUse[c] == 1 && header.averaged[c] == 1)
            channels[averaged++] = c;

    // Each grade is sized once for its run of records and its readings written in place.
    int gradeNo = 0;
    int load = 0; // grade 0 is the zero-load grade whatever the first target load
    const std::size_t count = records.size();
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && records[end].gradeId == records[end - 1].gradeId)
            ++end;
        auto grade = std::make_unique<COneGradeData>();
        grade->SetSize(static_cast<int>(end - begin));
        for (std::size_t i = begin; i < end; ++i) {
            const RAW_RECORD& record = records[i];
            READING_REC& reading = (*grade)[static_cast<int>(i - begin)];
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
    : m_target(target) {
    std::copy_n(project.loadIntervals, kIntervalCount, m_loadIntervals);
    std::copy_n(project.unloadIntervals, kIntervalCount, m_unloadIntervals);
    for (int c = 0; c < kChannelCount; ++c)
        if (header.channelEnabled[c] == 1 && header.channelUse[c] == 1 && header.averaged[c] == 1)
            m_channels[m_averaged++] = c;
}

void TimedGradeBuilder::Add(const RAW_RECORD& record) {
    // A new grade starts wherever the grade id differs from the record before, at the target
    // load of its first record.
    if (m_runSize > 0 && record.gradeId != m_gradeId) {
        CloseGrade();
        m_load = record.targetLoad;
    }
    m_gradeId = record.gradeId;
    // The run's storage is kept from grade to grade, so a reading is written where it stays.
    if (m_runSize == m_run.size())
        m_run.resize(std::max<std::size_t>(16, 2 * m_run.size()));
    const int j = static_cast<int>(m_runSize);
    READING_REC& reading = m_run[m_runSize++];
    reading.grade = m_gradeNo;
    reading.loading = record.loading;
    reading.load = m_load;
    const std::int32_t* intervals = record.loading == 1 ? m_loadIntervals : m_unloadIntervals;
    m_minutes += intervals[std::min(j, kIntervalCount - 1)];
    reading.minutes = SaturateToInt(m_minutes);
    // The first reading takes the displacements of the grade before, so its mean is taken
    // now; the others keep their record's and are averaged together when the grade closes,
    // where one mean need not wait for the one before.
    if (j == 0 && m_hasBefore) {
        reading.average = MeanOf(record.displacement);
        std::memcpy(reading.displacement, m_lastBefore, sizeof reading.displacement);
    } else {
        std::memcpy(reading.displacement, record.displacement, sizeof reading.displacement);
    }
}

double TimedGradeBuilder::MeanOf(const double* displacement) const {
    return RoundedMeanOfEach([&](auto&& f) {
        for (int c = 0; c < m_averaged; ++c)
            f(displacement[m_channels[c]]);
    });
}

void TimedGradeBuilder::CloseGrade() {
    for (std::size_t j = m_hasBefore ? 1 : 0; j < m_runSize; ++j)
        m_run[j].average = MeanOf(m_run[j].displacement);
    auto grade = std::make_unique<COneGradeData>();
    grade->SetSize(static_cast<int>(m_runSize));
    std::memcpy(&(*grade)[0], m_run.data(), sizeof(READING_REC) * m_runSize);
    std::memcpy(m_lastBefore, m_run[m_runSize - 1].displacement, sizeof m_lastBefore);
    m_hasBefore = true;
    m_target.AddTail(std::move(grade));
    ++m_gradeNo;
    m_runSize = 0;
    m_minutes = 0;
}

void TimedGradeBuilder::Finish() {
    if (m_runSize > 0)
        CloseGrade();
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
    for (const RAW_RECORD& record : records)
        builder.Add(record);
    builder.Finish();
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
            const std::int32_t* intervals =
                reading.loading == 1 ? project.loadIntervals : project.unloadIntervals;
            sum += intervals[std::min(j, kIntervalCount - 1)];
            reading.minutes = SaturateToInt(sum);
        }
    }
}

} // namespace kpx
