// Writers of analysis files (kinds 2, 3) and instrument test files (kind 1), and the upload's
// write-back into a file in place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

#include "record/raw_record.h"
#include "record/record_settings.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

struct RawBlocks {
    std::span<const RAW_RECORD> raw;
    std::span<const RAW_RECORD> modifications;
    std::span<const RECORD_SETTINGS> settings;
};

// Kind 2 writes the readings only; kind 3 adds the raw blocks.
std::vector<std::uint8_t> BuildAnalysisFile(const TEST_HEADER& header, const CTestData& grades,
                                            int kind, const RawBlocks& blocks);
// Writes the header with the snapshot size 68, the size of the snapshots that follow.
std::vector<std::uint8_t> BuildTestFile(const TEST_HEADER& header, const RawBlocks& blocks);

// The system calls that replacing a file makes, so that tests can take the routes a real
// folder seldom offers.
struct FileCalls {
    int (*makeTemp)(char* pattern) = DefaultMakeTemp;
    ssize_t (*writeAt)(int fd, const void* data, std::size_t n, off_t offset) = DefaultWriteAt;
    int (*renameOver)(const char* from, const char* to) = DefaultRename;

    static int DefaultMakeTemp(char* pattern);
    static ssize_t DefaultWriteAt(int fd, const void* data, std::size_t n, off_t offset);
    static int DefaultRename(const char* from, const char* to);
};

// Replaces the file at path (through a link, with the file's permissions kept) by bytes,
// whole or not at all: a new file is written beside it and renamed over it. Where the folder
// may not be changed but the file may be written, the file is written in place instead and
// cut to the new length only once everything is in it; a failure there is reported like any
// other. False when the file was not replaced.
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls = {});

// File offsets of the station id and the uploaded count for a file of the given kind.
std::size_t StationIdOffset(int kind);
std::size_t UploadedCountOffset(int kind);

// Writes the station's test id and the uploaded count into the file in place; false when the
// file cannot be opened or written, or is too short to hold them.
bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded);

} // namespace kpx
