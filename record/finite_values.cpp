// Numbers that cannot have come from a measurement.
#include "record/finite_values.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "record/loaded_test.h"

namespace kpx {

namespace {

using finite_bits::DoubleTestAt;
using finite_bits::kDoubleExponent;

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// Each channel whose header flag is exactly 1 gets the full exponent mask. Any other channel gets
// 0, so its test adds only the exponent's lowest bit and can never set the sign bit.
FiniteValueCheck::FiniteValueCheck(const TEST_HEADER& header, bool firstPairShown,
                                   bool firstPairSent) {
    // The channels every table, curve and report shows: those the header enables.
    for (int c = 0; c < kChannelCount; ++c)
        m_channelMask[c] = header.channelEnabled[c] == 1 ? kDoubleExponent : 0;
    // The first pressure counts when the tables show it or the upload sends it. The second counts
    // only when the first is not shown, so with shown false and sent true both pressures count.
    m_firstPairMask = firstPairShown || firstPairSent ? kDoubleExponent : 0;
    m_secondPairMask = firstPairShown ? 0 : kDoubleExponent;
}

bool FiniteValueCheck::Finite(const TEST_HEADER& h) {
    return AllFinite({h.pileLength, h.plateArea, h.replacementRatio, h.stabilityCriterion,
                      h.limitMaxSettlement, h.limitMaxUplift, h.limitUneven, h.alarmExtension,
                      h.alarmShortening, h.loadDropKn, h.loadDropPercent, h.settleAxisMin,
                      h.settleAxisMax, h.longitude, h.latitude, h.equationK, h.equationB});
}

bool FiniteValueCheck::Finite(std::span<const READING_REC> readings) const {
    // Worked example: an infinity's bits 0x7FF0… plus 0x0010… give 0x8000…, which sets the sign
    // bit. The largest finite exponent, 0x7FE…, gives 0x7FF…, which leaves it clear.
    std::uint64_t any = 0;
    for (const READING_REC& reading : readings) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&reading);
        any |= DoubleTestAt(p + offsetof(READING_REC, average), kDoubleExponent);
        const std::uint8_t* d = p + offsetof(READING_REC, displacement);
        for (int c = 0; c < kChannelCount; ++c)
            any |= DoubleTestAt(d + 8 * c, m_channelMask[c]);
    }
    // One test covers every reading; an empty span gives true.
    return (any >> 63) == 0;
}

bool HoldsNonFiniteValue(const LoadedTest& test) {
    if (!FiniteValueCheck::Finite(test.header))
        return true;
    // Pressure pair 1 means the tables show the first pressure.
    const FiniteValueCheck check(test.header, test.instrument.pressurePair == 1,
                                 test.uploadEnabled);
    for (const RAW_RECORD& r : test.raw)
        if (!check.Finite(r))
            return true;
    for (const RAW_RECORD& r : test.modifications)
        if (!check.Finite(r))
            return true;
    for (const RECORD_SETTINGS& s : test.settings)
        if (!FiniteValueCheck::Finite(s))
            return true;
    for (int g = 0; g < test.grades.GetGradeCount(); ++g) {
        const COneGradeData* grade = test.grades.GetGrade(g);
        // Null or empty grades are skipped, since taking the address of element 0 needs at least
        // one element.
        if (grade && grade->GetSize() > 0 &&
            !check.Finite(std::span(&(*grade)[0], static_cast<std::size_t>(grade->GetSize()))))
            return true;
    }
    return false;
}

} // namespace kpx
