/*
 * Builds the texts of detail-table rows. DetailReadings lists the (grade, reading) pairs to show,
 * and DetailRowBuilder turns each pair into its texts. The builder keeps running sums of grade
 * times from construction, so Texts only reads two readings and formats them. The builder keeps a
 * reference to the CTestData, which must outlive it.
 */
#include "tables/detail_row_texts.h"

#include <algorithm>
#include <cstdio>

#include "platform/string_format.h"
#include "record/project_info.h"
#include "record/rounding.h"
#include "record/test_data.h"

namespace kpx {

namespace {} // namespace

// Example: grades {2, 3}, four readings each, no zero-minute rows, give (2,0) to (2,3) and then
// (3,1) to (3,3), seven rows. A grade with no readings adds none.
std::vector<DetailReading> DetailReadings(const CTestData& data, std::span<const int> grades,
                                          bool zeroMinuteRows) {
    std::vector<DetailReading> rows;
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const int g = grades[i];
        for (int r = (i == 0 || zeroMinuteRows) ? 0 : 1; r < data.GetReadingCount(g); ++r) {
            rows.push_back({g, r});
        }
    }
    return rows;
}

DetailRowBuilder::DetailRowBuilder(const CTestData& data, const PROJECT_INFO& p,
                                   std::vector<int> channels, DetailNumbers numbers, int timesFrom)
    : m_data(data), m_channels(std::move(channels)), m_numbers(numbers),
      m_shown(AveragedChannels(p)), m_average(AverageChannels(p)) {
    // A negative grade count is taken as 0, leaving m_before as {0}.
    const int grades = std::max(data.GetGradeCount(), 0);
    m_before.assign(static_cast<std::size_t>(grades) + 1, 0);
    for (int g = 0; g < grades; ++g) {
        // Example: timesFrom 1 with times 10, 20, 30 gives m_before {0, 0, 20, 50}. Grade 0 lies
        // before timesFrom and adds 0.
        const long long time = g >= timesFrom ? std::max(0, data.GetGradeTime(g)) : 0;
        m_before[static_cast<std::size_t>(g) + 1] = m_before[static_cast<std::size_t>(g)] + time;
    }
}

std::string DetailRowBuilder::Number(double v) const {
    return m_numbers == DetailNumbers::kPadded ? StringPrintf("%7.2f", v) : StringPrintf("%.2f", v);
}

DetailRowTexts DetailRowBuilder::Texts(const DetailReading& row) const {
    READING_REC rec;
    m_data.GetReading(rec, row.grade, row.reading);
    READING_REC first;
    m_data.GetReading(first, row.grade, 0);
    const double average = ReadingAverage(rec.displacement, m_average);
    // The increment runs from the grade's reading 0, the last reading of the grade before.
    const double increment = row.reading == 0
                                 ? 0.0
                                 : RoundDisplacement(static_cast<long double>(average) -
                                                     ReadingAverage(first.displacement, m_average));

    DetailRowTexts texts;
    texts.minutes = StringPrintf("%d", rec.minutes);
    // A grade outside the sums counts 0 minutes before it.
    const long long before = row.grade >= 0 && static_cast<std::size_t>(row.grade) < m_before.size()
                                 ? m_before[static_cast<std::size_t>(row.grade)]
                                 : 0;
    texts.totalMinutes = StringPrintf("%lld", before + rec.minutes);
    texts.gauges.reserve(m_channels.size());
    for (const int channel : m_channels) {
        // A channel outside the averaged set prints "--" instead of its displacement.
        texts.gauges.push_back(m_shown.Has(channel) ? Number(rec.displacement[channel]) : "--");
    }
    texts.increment = Number(increment);
    texts.average = Number(average);
    return texts;
}

} // namespace kpx
