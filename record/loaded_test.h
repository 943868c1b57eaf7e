// A test as read from a file, before it replaces the document's: a failed read changes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "record/doc_origin.h"
#include "record/file_format.h"
#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/raw_record.h"
#include "record/record_settings.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

struct LoadedTest {
    TEST_HEADER header{};
    PROJECT_INFO project{};
    INSTRUMENT_INFO instrument{};
    CTestData grades;
    std::vector<RAW_RECORD> raw;
    std::vector<RAW_RECORD> modifications;
    std::vector<RECORD_SETTINGS> settings;
    int origin = kOriginAnalysis;
    int kind = kKindReadings;
    bool uploadEnabled = false;
    bool clearExtendedDisplay = false;
    bool showRawTable = false;
    bool showModificationTable = false;
    int tableChannels = 0; // channels of the raw-record and modification tables
};

struct ReadOutcome {
    enum Status { kOk, kTruncated, kRefused };
    Status status = kOk;
    std::string message; // shown to the user when not empty

    bool Usable() const { return status != kRefused; }
};

// The readers start from the document's header (the converters of the older layouts keep its
// bytes where the file has none) and a default project record.
ReadOutcome ParseMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out);
// A "MROVA" file of a version up to the last older layout; one too short to hold its version
// counts as one.
bool HasOldMrovaLayout(std::span<const std::uint8_t> bytes);
ReadOutcome ParseOldMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out);
ReadOutcome ParseHobvexFile(std::span<const std::uint8_t> bytes, LoadedTest& out);

class FileInput;
// A file of a version after the older layouts (the caller has checked the signature and the
// version), read through its window; a file that cannot be read whole is refused.
ReadOutcome ParseCurrentMrovaFile(FileInput& in, LoadedTest& out);

// The file's bytes up to the first NUL within the first 199 bytes.
std::string LeadingText(std::span<const std::uint8_t> bytes, std::size_t limit = 199);

} // namespace kpx
