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

// A change of the project's intervals keeps the parameter forms in step, as they hold the
// header's intervals and write them back at every save. Before the change the forms commit
// what they hold, so that the reload loses nothing typed in them; after it the intervals go
// into the header (as StoreIntervalsInHeader) and the forms reload from it.
void CommitFormsBeforeIntervals(CTarnDoc& doc);
bool IntervalsChanged(CTarnDoc& doc);

} // namespace kpx
