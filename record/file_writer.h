// Writers of analysis files (kinds 2, 3) and instrument test files (kind 1), and the upload's
// write-back into a file in place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/replace_file.h"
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

// File offsets of the station id and the uploaded count for a file of the given kind.
std::size_t StationIdOffset(int kind);
std::size_t UploadedCountOffset(int kind);

// Which file a path named when it was looked at: a file saved or copied over the path since
// then has another identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path (through a link); unknown when there is none.
FileIdentity IdentityOf(const std::string& path);

// Writes the station's test id and the uploaded count into the file in place, only when it
// still looks like the file that was read: "MROVA", the given kind at 18, long enough to hold
// them. False, with nothing written, otherwise or when the file cannot be opened or written.
bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded);
// The same, and only into the file of that identity (known).
bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded, const FileIdentity& identity);

// The write-back of one upload, field by field as the station acknowledges: the file is
// opened once, and every write checks again that the path names the file of the identity,
// with the prefix and length it had. False, with nothing written, otherwise.
class UploadResultFile {
public:
    UploadResultFile(std::string path, int kind, const FileIdentity& identity);
    ~UploadResultFile();
    UploadResultFile(const UploadResultFile&) = delete;
    UploadResultFile& operator=(const UploadResultFile&) = delete;

    bool WriteStationId(std::int32_t stationId);
    bool WriteUploadedCount(std::int16_t uploaded);

private:
    friend bool WriteUploadResult(const std::string&, int, std::int32_t, std::int16_t);
    bool WriteField(std::size_t offset, const void* data, std::size_t size);

    std::string m_path;
    int m_kind;
    FileIdentity m_identity; // unknown: the file the path names when it is first opened
    bool m_adoptIdentity = false;
    int m_fd = -1;
};

} // namespace kpx
