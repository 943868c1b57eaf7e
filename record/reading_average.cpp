// The averaged channel sets and the rounded mean over one of them.
#include "record/reading_average.h"

#include "record/rounding.h"

namespace kpx {

namespace {

// Visits channels from 0 upwards, which is the order Add requires, so every set built here lists
// its channels in ascending order.
template <typename Pred> ChannelSet ChannelsWhere(Pred in) {
    ChannelSet set;
    for (int c = 0; c < kChannelCount; ++c)
        if (in(c))
            set.Add(c);
    return set;
}

} // namespace

void ChannelSet::Add(int c) {
    // Ignores out-of-range and repeated channels, so m_count never exceeds kChannelCount and
    // m_list cannot overflow.
    if (c < 0 || c >= kChannelCount || m_in[c])
        return;
    m_in[c] = true;
    m_list[m_count++] = c;
}

ChannelSet AveragedChannels(const PROJECT_INFO& p) {
    return ChannelsWhere([&](int c) { return IsAveragedFlag(p.averaged[c]); });
}

ChannelSet AverageChannels(const PROJECT_INFO& p) {
    return ChannelsWhere([&](int c) {
        return p.channelUse[c] == kChannelTestPile && IsAveragedFlag(p.averaged[c]);
    });
}

ChannelSet HeaderAverageChannels(const TEST_HEADER& h) {
    return ChannelsWhere([&](int c) {
        return h.channelEnabled[c] == 1 && h.channelUse[c] == 1 && IsAveragedFlag(h.averaged[c]);
    });
}

ChannelSet InstrumentTestPileChannels(const INSTRUMENT_INFO& info) {
    return ChannelsWhere([&](int c) { return info.channelUse[c] == kChannelTestPile; });
}

ChannelSet HeaderTestPileChannels(const TEST_HEADER& h) {
    return ChannelsWhere([&](int c) { return h.channelEnabled[c] == 1 && h.channelUse[c] == 1; });
}

ChannelSet HeaderEnabledChannels(const TEST_HEADER& h) {
    return ChannelsWhere([&](int c) { return h.channelEnabled[c] == 1; });
}

// An empty set gives 0, because RoundedMeanOfEach returns 0 when it receives no values.
double ReadingAverage(const double* displacement, const ChannelSet& set) {
    return RoundedMeanOf(displacement, set.begin(), set.Count());
}

std::optional<long double> ExactAverage(const double* displacement, const ChannelSet& set) {
    if (set.Empty())
        return std::nullopt;
    // Unrounded, unlike ReadingAverage: 1.234 and 1.235 give 1.2345 here, while ReadingAverage
    // gives 1.23 (1.2345 + 0.005 = 1.2395, scaled to 123.95, truncated to 123).
    long double sum = 0.0L;
    for (const int c : set)
        sum += displacement[c];
    return sum / set.Count();
}

} // namespace kpx
