// The file reader's requests for the record tables, as the main frame receives them, for
// tools that make the tables themselves.
#pragma once

#include "platform/frame.h"

namespace kpx::tools {

class TableRequests : public NullFrame {
public:
    void ShowTable(int request, int channels) override {
        if (request == kShowRawTable) {
            rawChannels = channels;
        } else if (request == kShowModificationTable) {
            modificationChannels = channels;
        }
    }
    int rawChannels = -1; // -1: not asked for
    int modificationChannels = -1;
};

} // namespace kpx::tools
