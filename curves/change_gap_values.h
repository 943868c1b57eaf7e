// The reading-interval dialog's edits as texts: filled from the project, checked and written back.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "curves/reading_edit_texts.h"
#include "platform/data_exchange.h"

namespace kpx {

class CTarnDoc;
struct PROJECT_INFO;
struct TEST_HEADER;

// The texts of edits 1131-1154 in order: the 12 loading intervals, then the 12 unloading ones.
using GapTexts = std::array<std::string, kGapEditCount>;

// Each interval of the project with "%d".
GapTexts ChangeGapInitTexts(const PROJECT_INFO& project);

// One edit's interval in minutes: an integer 0..65535, the range of the header's fields. An
// empty (or blank) text reads as 0; anything else is refused with the range message.
FieldResult<int> ParseGapText(std::string_view text);

struct ChangeGapOutcome {
    int refusedEdit = -1; // 0..23, the first edit refused; -1 when the intervals were written
    std::string message;
    bool ok() const { return refusedEdit < 0; }
};

// The dialog's OK: every text is checked before anything is written, so a refusal leaves both
// records as they were. Accepted intervals go into the project and into the header, which is
// what a saved file keeps.
ChangeGapOutcome ChangeGapOk(std::span<const std::string, kGapEditCount> texts,
                             PROJECT_INFO& project, TEST_HEADER& header);
ChangeGapOutcome ChangeGapOk(std::span<const std::string, kGapEditCount> texts, CTarnDoc& doc);

} // namespace kpx
