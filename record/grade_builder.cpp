// Building grades from instrument records and recomputing reading times, on any test.
#include "record/grade_builder.h"

#include <algorithm>
#include <cstdint>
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
    bool selected[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c)
        selected[c] =
            header.channelEnabled[c] == 1 && header.channelUse[c] == 1 && header.averaged[c] == 1;

    GradeBuilder builder(target);
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RAW_RECORD& record = records[i];
        builder.Add(record, RoundedMean(record.displacement, selected, kChannelCount));
        if (i + 1 < count && record.gradeId != records[i + 1].gradeId) {
            builder.Close();
            builder.SetLoad(records[i + 1].targetLoad);
        }
    }
    builder.Close();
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
