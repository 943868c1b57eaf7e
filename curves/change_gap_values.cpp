// Texts of the reading-interval dialog and its checked write into the project and the header.
#include "curves/change_gap_values.h"

#include <cstdint>
#include <cstdio>

#include "record/project_info.h"
#include "record/tarn_doc.h"
#include "record/test_header.h"

namespace kpx {

namespace {

// Sixteen characters hold any 32-bit value with its sign and terminator.
std::string FormatD(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

// Only spaces and tabs count as blank, and an empty view is blank too, because find_first_not_of
// then returns npos.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

GapTexts ChangeGapInitTexts(const PROJECT_INFO& project) {
    GapTexts texts;
    // Loading intervals fill texts 0 to kGapsPerRow-1 and unloading intervals follow at
    // kGapsPerRow + i, the same order ChangeGapOk reads them back in.
    for (int i = 0; i < kGapsPerRow; ++i) {
        texts[i] = FormatD(project.loadIntervals[i]);
        texts[kGapsPerRow + i] = FormatD(project.unloadIntervals[i]);
    }
    return texts;
}

FieldResult<int> ParseGapText(std::string_view text) {
    if (IsBlank(text))
        return {0, {}};
    FieldResult<int> result = ParseIntField(text, kGapMin, kGapMax);
    // The edits take digits only, so the range is the one thing worth telling.
    if (!result.ok())
        result.message = IntRangeMessage(kGapMin, kGapMax);
    return result;
}

ChangeGapOutcome ChangeGapOk(std::span<const std::string, kGapEditCount> texts,
                             PROJECT_INFO& project, TEST_HEADER& header) {
    std::array<int, kGapEditCount> minutes{};
    // First pass: every text is parsed before any record changes; the index returned is that of
    // the first refused edit, with its range message.
    for (int i = 0; i < kGapEditCount; ++i) {
        const FieldResult<int> gap = ParseGapText(texts[i]);
        if (!gap.ok())
            return {i, gap.message};
        minutes[i] = *gap.value;
    }
    for (int i = 0; i < kGapsPerRow; ++i) {
        const int load = minutes[i];
        const int unload = minutes[kGapsPerRow + i];
        project.loadIntervals[i] = load;
        project.unloadIntervals[i] = unload;
        // The header's fields are 16-bit; a value only reaches here after ParseGapText bounded it
        // to kGapMin..kGapMax.
        header.loadIntervals[i] = static_cast<std::uint16_t>(load);
        header.unloadIntervals[i] = static_cast<std::uint16_t>(unload);
    }
    return {};
}

ChangeGapOutcome ChangeGapOk(std::span<const std::string, kGapEditCount> texts, CTarnDoc& doc) {
    // Forwards the document's own project info and its test header, so both records of the open
    // document receive the intervals.
    return ChangeGapOk(texts, doc.GetProjectInfo(), doc.m_TestHeader);
}

} // namespace kpx
