// Keeps the test header's reading intervals, which a saved file keeps, in step with the
// project's, which the tables and the reading times use.
#pragma once

#include <cstdint>

namespace kpx {

class CTarnDoc;

// The largest interval the header's 16-bit fields hold, in minutes.
inline constexpr std::int32_t kMaxStoredInterval = 65535;

// Copies the 12 loading and 12 unloading intervals of PROJECT_INFO into TEST_HEADER. A
// value the header cannot hold is brought into 0..65535 in both records, so they never
// disagree; returns false when that happened.
bool StoreIntervalsInHeader(CTarnDoc& doc);

} // namespace kpx
