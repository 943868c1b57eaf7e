// The channel columns both record tables build, the raw-record table and the modification
// table: one list of the instrument's channels in use, from which their headers, cells and
// printed columns come, and the paper's "--" for a channel off the test pile.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/instrument_info.h"
#include "record/project_info.h"

namespace kpx {

// The channels the instrument had in use (its channel-use entry not 0), ascending.
std::vector<int> ChannelsInUse(const INSTRUMENT_INFO& info);

// The header of channel column k, "位移\n通道\n%d(mm)"; empty past the channels in use.
std::string RecordChannelHeader(std::span<const int> inUse, int k);

// The average column's header, by the test direction.
std::string_view RecordAverageHeader(const PROJECT_INFO& p);

// The offset from the first channel column of the grid column that shows a channel, with
// columns channel columns set up; -1 when none shows it.
int GridChannelOffset(std::span<const int> inUse, int columns, int channel);

// Whether a printed channel column shows the grid's text at offset: only a test-pile channel
// that a grid column shows; any other prints "--".
bool PrintsGridChannel(const INSTRUMENT_INFO& info, int channel, int offset);

} // namespace kpx
