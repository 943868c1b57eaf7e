// The channels a reading's average takes and the average itself. The analysis averages its
// averaged test-pile channels; the records keep the instrument's own choices. Every caller
// names its set here, so that two places showing one average cannot choose differently.
#pragma once

#include <cstdint>
#include <optional>

#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/test_header.h"

namespace kpx {

// The one reading of an averaging byte, in the project block and the header alike: 1 is
// averaged, anything else is not (the project form shows such a byte unchecked, and its next
// click writes 0, so screen, paper and the form never tell the byte apart from 0).
constexpr bool IsAveragedFlag(std::int32_t flag) {
    return flag == 1;
}

// A choice among the displacement channels, in ascending channel order.
class ChannelSet {
public:
    // Callers add in ascending channel order; a channel added twice is kept once.
    void Add(int c);
    bool Has(int c) const { return c >= 0 && c < kChannelCount && m_in[c]; }
    int Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    const int* begin() const { return m_list; }
    const int* end() const { return m_list + m_count; }

private:
    bool m_in[kChannelCount] = {};
    int m_list[kChannelCount] = {};
    int m_count = 0;
};

// Averaged channels whatever their use: what a typed, added or multiplied settlement moves and
// what the printed gauge columns show.
ChannelSet AveragedChannels(const PROJECT_INFO& p);

// The analysis' average: averaged channels on the test pile. The detail tables and their
// pages, the curves, the Word report and the old-file reader take it, and a settlement edit
// is open only while it holds a channel, since without one the average cannot follow.
ChannelSet AverageChannels(const PROJECT_INFO& p);

// Grades built from raw records: enabled, on the test pile and averaged in the header.
ChannelSet HeaderAverageChannels(const TEST_HEADER& h);

// The record tables: the instrument's test-pile channels, as the instrument averaged them.
ChannelSet InstrumentTestPileChannels(const INSTRUMENT_INFO& info);

// The upload: the header's enabled test-pile channels.
ChannelSet HeaderTestPileChannels(const TEST_HEADER& h);

// The open dialog's final settlement: every channel the header enables.
ChannelSet HeaderEnabledChannels(const TEST_HEADER& h);

// The rounded mean of the set's displacements; 0 for an empty set.
double ReadingAverage(const double* displacement, const ChannelSet& set);

// The exact mean, in extended precision; none for an empty set.
std::optional<long double> ExactAverage(const double* displacement, const ChannelSet& set);

} // namespace kpx
