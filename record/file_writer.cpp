// Writers of analysis and instrument test files, and the upload's write-back in place.
#include "record/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/byte_order.h"
#include "record/file_format.h"
#include "record/file_prefix.h"

namespace kpx {

namespace {

class Out {
public:
    template <typename T> void Put(const T& v) {
        const auto* p = BytesOf(v);
        m_bytes.insert(m_bytes.end(), p, p + sizeof v);
    }
    void PadTo(std::size_t pos) {
        if (m_bytes.size() < pos)
            m_bytes.resize(pos, 0);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

void PutPrefix(Out& out, double version, std::int32_t kind) {
    char signature[kSignatureField] = {};
    std::memcpy(signature, kSignatureMrova, sizeof kSignatureMrova);
    out.Put(signature);
    out.Put(version);
    out.Put(kind);
    out.PadTo(kOffsetBody);
}

// Each raw record, its modification group when it is modified, and its snapshot. Missing
// modification records or snapshots are written as zeros so the layout stays intact.
void PutRawBlocks(Out& out, const RawBlocks& b) {
    std::size_t nextMod = 0;
    for (std::size_t i = 0; i < b.raw.size(); ++i) {
        out.Put(b.raw[i]);
        if (b.raw[i].kind == kRawModified) {
            for (std::size_t k = 0; k < kGroupSize; ++k, ++nextMod)
                out.Put(nextMod < b.modifications.size() ? b.modifications[nextMod] : RAW_RECORD{});
        }
        out.Put(i < b.settings.size() ? b.settings[i] : RECORD_SETTINGS{});
    }
}

std::int32_t StoredRMinus1(const RawBlocks& b) {
    return static_cast<std::int32_t>(b.raw.size()) - 1;
}

} // namespace

std::vector<std::uint8_t> BuildAnalysisFile(const TEST_HEADER& header, const CTestData& grades,
                                            int kind, const RawBlocks& blocks) {
    Out out;
    PutPrefix(out, kVersionAnalysisWritten, kind);
    TEST_HEADER h = header;
    if (kind == kKindReadingsRaw)
        h.settingsSize = kSettingsSize; // the snapshots written below are 68 bytes each
    out.Put(h);
    out.Put(static_cast<std::int32_t>(grades.GetTotalReadingCount()));
    for (int g = 0; g < grades.GetGradeCount(); ++g) {
        const COneGradeData& grade = *grades.GetGrade(g);
        for (int r = 0; r < grade.GetSize(); ++r)
            out.Put(grade[r]);
    }
    if (kind == kKindReadingsRaw) {
        out.Put(static_cast<std::int32_t>(blocks.modifications.size()));
        out.Put(StoredRMinus1(blocks));
        PutRawBlocks(out, blocks);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildTestFile(const TEST_HEADER& header, const RawBlocks& blocks) {
    Out out;
    PutPrefix(out, kVersionTestWritten, kKindTestFile);
    out.Put(std::int32_t{0}); // the test is finished
    out.Put(static_cast<std::int32_t>(blocks.modifications.size()));
    out.Put(StoredRMinus1(blocks));
    TEST_HEADER h = header;
    h.settingsSize = kSettingsSize; // the snapshots written below are 68 bytes each
    out.Put(h);
    PutRawBlocks(out, blocks);
    return out.Take();
}

std::size_t StationIdOffset(int kind) {
    return (kind == kKindTestFile ? kOffsetTestHeader : kOffsetAnalysisHeader) +
           kHeaderOffsetStationId;
}

std::size_t UploadedCountOffset(int kind) {
    return (kind == kKindTestFile ? kOffsetTestHeader : kOffsetAnalysisHeader) +
           kHeaderOffsetUploaded;
}

FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), true};
}

UploadResultFile::UploadResultFile(std::string path, int kind, const FileIdentity& identity)
    : m_path(std::move(path)), m_kind(kind), m_identity(identity) {}

UploadResultFile::~UploadResultFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// The fields go only into a file that still holds what the reader took them from; another
// test saved or copied onto the path is left alone.
bool UploadResultFile::WriteField(std::size_t offset, const void* data, std::size_t size) {
    if (m_fd < 0) {
        if (!m_identity.known && !m_adoptIdentity)
            return false;
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        struct stat opened {};
        if (m_fd < 0 || ::fstat(m_fd, &opened) != 0)
            return false;
        const FileIdentity found{std::uint64_t(opened.st_dev), std::uint64_t(opened.st_ino), true};
        if (m_adoptIdentity)
            m_identity = found;
        m_adoptIdentity = false;
        if (found != m_identity)
            return false;
    }
    // The path still names the file opened, which is still long enough: a file too short to
    // hold the fields is not the one that was read, and is never extended.
    struct stat st {};
    const std::size_t end = std::max(StationIdOffset(m_kind) + sizeof(std::int32_t),
                                     UploadedCountOffset(m_kind) + sizeof(std::int16_t));
    if (::stat(m_path.c_str(), &st) != 0 || std::uint64_t(st.st_dev) != m_identity.device ||
        std::uint64_t(st.st_ino) != m_identity.inode || !S_ISREG(st.st_mode) ||
        st.st_size < off_t(end))
        return false;
    std::uint8_t head[kOffsetKind + sizeof(std::int32_t)] = {};
    if (::pread(m_fd, head, sizeof head, 0) != ssize_t(sizeof head))
        return false;
    const FilePrefix prefix = ReadFilePrefix(head);
    if (prefix.signature != FilePrefix::kMrova || prefix.kind != m_kind)
        return false;
    return ::pwrite(m_fd, data, size, off_t(offset)) == ssize_t(size);
}

bool UploadResultFile::WriteStationId(std::int32_t stationId) {
    return WriteField(StationIdOffset(m_kind), &stationId, sizeof stationId);
}

bool UploadResultFile::WriteUploadedCount(std::int16_t uploaded) {
    return WriteField(UploadedCountOffset(m_kind), &uploaded, sizeof uploaded);
}

bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded) {
    UploadResultFile file(path, kind, FileIdentity{});
    file.m_adoptIdentity = true;
    return file.WriteStationId(stationId) && file.WriteUploadedCount(uploaded);
}

bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded, const FileIdentity& identity) {
    UploadResultFile file(path, kind, identity);
    return file.WriteStationId(stationId) && file.WriteUploadedCount(uploaded);
}

} // namespace kpx
