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

#include "platform/byte_order.h"
#include "record/file_format.h"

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

int FileCalls::DefaultMakeTemp(char* pattern) {
    return ::mkstemp(pattern);
}

ssize_t FileCalls::DefaultWriteAt(int fd, const void* data, std::size_t n, off_t offset) {
    return ::pwrite(fd, data, n, offset);
}

int FileCalls::DefaultRename(const char* from, const char* to) {
    return std::rename(from, to);
}

namespace {

// Every byte at its offset, or false.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.writeAt(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Permission refusals of the folder; other failures (a full disk) would fail in place too,
// and there they would spoil the file.
bool FolderRefused(int error) {
    return error == EACCES || error == EPERM;
}

// Into the existing file. Its length is set only once all the new content is in it, so a
// write that fails midway leaves no shortened file behind.
bool WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes,
                  const FileCalls& calls) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && WriteAll(fd, bytes, calls) && ::ftruncate(fd, off_t(bytes.size())) == 0 &&
         ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls) {
    // A link is written through, not replaced by a plain file.
    std::error_code ec;
    std::string target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            return false;
        target = resolved.string();
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        // Reading the mask means setting it; no other thread of the program creates files.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool regular = exists && S_ISREG(existing.st_mode);

    // A new file beside the target, renamed over it, so that a failed save never leaves a
    // cut file.
    std::string temp = target + ".XXXXXX";
    const int fd = calls.makeTemp(temp.data());
    if (fd < 0)
        return regular && FolderRefused(errno) && WriteInPlace(target, bytes, calls);
    bool ok = WriteAll(fd, bytes, calls) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && calls.renameOver(temp.c_str(), target.c_str()) == 0)
        return true;
    // A folder that lets files be made but not replaced (sticky, another owner's file).
    const int error = errno;
    ::unlink(temp.c_str());
    return ok && regular && FolderRefused(error) && WriteInPlace(target, bytes, calls);
}

bool WriteUploadResult(const std::string& path, int kind, std::int32_t stationId,
                       std::int16_t uploaded) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file too short to hold the fields is not the one that was read: never extend it.
    struct stat st {};
    const std::size_t end = std::max(StationIdOffset(kind) + sizeof stationId,
                                     UploadedCountOffset(kind) + sizeof uploaded);
    if (::fstat(fd, &st) != 0 || st.st_size < off_t(end)) {
        ::close(fd);
        return false;
    }
    const bool ok = ::pwrite(fd, &stationId, sizeof stationId, off_t(StationIdOffset(kind))) ==
                        sizeof stationId &&
                    ::pwrite(fd, &uploaded, sizeof uploaded, off_t(UploadedCountOffset(kind))) ==
                        sizeof uploaded;
    return ::close(fd) == 0 && ok;
}

} // namespace kpx
