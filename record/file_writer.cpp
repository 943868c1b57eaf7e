// Writers of analysis and instrument test files, and the upload's write-back in place.
#include "record/file_writer.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
