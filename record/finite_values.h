// Numbers that cannot have come from a measurement: a read test holding NaN or an infinity
// where the program shows or computes with a value is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "record/raw_record.h"
#include "record/reading_rec.h"
#include "record/record_settings.h"
#include "record/test_header.h"

namespace kpx {

struct LoadedTest;

namespace finite_bits {

inline constexpr std::uint64_t kDoubleExponent = 0x7FF0000000000000u;
inline constexpr std::uint64_t kDoubleExponentOne = 0x0010000000000000u;
inline constexpr std::uint32_t kFloatExponent = 0x7F800000u;
inline constexpr std::uint32_t kFloatExponentOne = 0x00800000u;

// The value's exponent bits under mask, plus one in the exponent's lowest place: the sign bit
// of the sum is set only for all exponent bits set (an infinity or NaN) under a full mask.
// Sums of many values are ORed and their sign bit tested once, without a branch per value.
inline std::uint64_t DoubleTestAt(const std::uint8_t* p, std::uint64_t mask) {
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return (bits & mask) + kDoubleExponentOne;
}

} // namespace finite_bits

// What counts: the header's measures, limits, axes and coordinates; the snapshots' limits;
// each reading's average and its displacements on the channels in use; the raw and
// modification records' displacements there and the pressures the tables show or the upload
// sends. A channel not in use is never shown or computed with, so what it holds does not
// count. Readers test each record as its bytes come, before they are copied.
class FiniteValueCheck {
public:
    // The tables show the first pressure or the second, by the load sensor; the upload may
    // send the first whatever they show.
    FiniteValueCheck(const TEST_HEADER& header, bool firstPairShown, bool firstPairSent);

    static bool Finite(const TEST_HEADER& header);
    // The bytes of a RECORD_SETTINGS.
    static bool FiniteSnapshotAt(const std::uint8_t* snapshot);
    static bool Finite(const RECORD_SETTINGS& snapshot) {
        return FiniteSnapshotAt(reinterpret_cast<const std::uint8_t*>(&snapshot));
    }
    // The bytes of a RAW_RECORD.
    bool FiniteRecordAt(const std::uint8_t* record) const;
    bool Finite(const RAW_RECORD& record) const {
        return FiniteRecordAt(reinterpret_cast<const std::uint8_t*>(&record));
    }
    bool Finite(std::span<const READING_REC> readings) const;

private:
    // The exponent bits of a value that counts, 0 for one that does not.
    std::uint64_t m_channelMask[kChannelCount];
    std::uint64_t m_firstPairMask = 0;
    std::uint64_t m_secondPairMask = 0;
};

namespace finite_bits {

// The snapshot's 4-byte lanes from its criterion to its load-drop percentage, with the
// exponent mask where a float lies.
inline constexpr std::size_t kSnapshotFirst = offsetof(RECORD_SETTINGS, stabilityCriterion);
inline constexpr std::size_t kSnapshotLanes =
    (offsetof(RECORD_SETTINGS, loadDropPercent) + 4 - kSnapshotFirst) / 4;

struct SnapshotMask {
    std::uint32_t lane[kSnapshotLanes] = {};
    constexpr SnapshotMask() {
        const std::size_t floats[] = {offsetof(RECORD_SETTINGS, stabilityCriterion),
                                      offsetof(RECORD_SETTINGS, limits),
                                      offsetof(RECORD_SETTINGS, limits) + 4,
                                      offsetof(RECORD_SETTINGS, limits) + 8,
                                      offsetof(RECORD_SETTINGS, limits) + 12,
                                      offsetof(RECORD_SETTINGS, limits) + 16,
                                      offsetof(RECORD_SETTINGS, loadDropKn),
                                      offsetof(RECORD_SETTINGS, loadDropPercent)};
        for (std::size_t at : floats)
            lane[(at - kSnapshotFirst) / 4] = kFloatExponent;
    }
};
inline constexpr SnapshotMask kSnapshotMask;

} // namespace finite_bits

// A snapshot's limits reach the forms when its raw record is picked.
inline bool FiniteValueCheck::FiniteSnapshotAt(const std::uint8_t* p) {
    std::uint32_t any = 0;
    for (std::size_t i = 0; i < finite_bits::kSnapshotLanes; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, p + finite_bits::kSnapshotFirst + 4 * i, sizeof bits);
        any |= (bits & finite_bits::kSnapshotMask.lane[i]) + finite_bits::kFloatExponentOne;
    }
    return (any >> 31) == 0;
}

inline bool FiniteValueCheck::FiniteRecordAt(const std::uint8_t* p) const {
    std::uint64_t any =
        finite_bits::DoubleTestAt(p + offsetof(RAW_RECORD, pressure1), m_firstPairMask) |
        finite_bits::DoubleTestAt(p + offsetof(RAW_RECORD, pressure2), m_secondPairMask);
    const std::uint8_t* d = p + offsetof(RAW_RECORD, displacement);
    for (int c = 0; c < kChannelCount; ++c)
        any |= finite_bits::DoubleTestAt(d + 8 * c, m_channelMask[c]);
    return (any >> 63) == 0;
}

// The whole test at once, for readers of small files.
bool HoldsNonFiniteValue(const LoadedTest& test);

} // namespace kpx
