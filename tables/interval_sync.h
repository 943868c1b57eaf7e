// Keeps the test header's reading intervals, which a saved file keeps, in step with the
// project's, which the tables and the reading times use.
#pragma once

#include <cstdint>
#include <functional>

#include "record/test_header.h"

namespace kpx {

class CTarnDoc;

// Copies the 12 loading and 12 unloading intervals of PROJECT_INFO into TEST_HEADER. A
// value the header cannot hold is brought into 0..65535 in both records, so they never
// disagree; returns false when that happened.
bool StoreIntervalsInHeader(CTarnDoc& doc);

// Changes the project's intervals through change (false when it changed nothing), keeping
// the parameter forms in step, as they hold the header's intervals and write them back at
// every save: before the change the forms commit what they hold, so that the reload loses
// nothing typed in them; after it the intervals go into the header (StoreIntervalsInHeader)
// and the forms reload from it. Returns change's answer.
bool ChangeIntervals(CTarnDoc& doc, const std::function<bool()>& change);

} // namespace kpx
