// What the open dialog's preview reads of a file.
#include "record/preview_read.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "record/file_format.h"
#include "record/raw_record.h"
#include "record/reading_rec.h"
#include "record/test_header.h"

namespace kpx {

namespace {

using Bytes = std::vector<std::uint8_t>;

class PreviewFile : public PreviewSource {
public:
    PreviewFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    ~PreviewFile() override { ::close(m_fd); }
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;

    std::uint64_t Size() const override { return m_size; }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        if (offset >= m_size)
            return 0;
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_size - offset));
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(m_fd, static_cast<char*>(dst) + got, n - got,
                                      static_cast<off_t>(offset + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        return got;
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

// Up to n bytes at offset; fewer at the end of the file.
Bytes ReadRange(PreviewSource& file, std::uint64_t offset, std::size_t n) {
    if (n == 0)
        return {}; // an empty buffer may have no storage to read into
    Bytes bytes(n);
    bytes.resize(file.ReadAt(offset, bytes.data(), n));
    return bytes;
}

template <typename T> T ValueAt(const Bytes& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <typename T> void PutAt(Bytes& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// How the header and the raw records of a version lie in the file, as the readers take them.
struct Geometry {
    std::int64_t version = 0;
    std::size_t headerSize = sizeof(TEST_HEADER);
    std::size_t rawSize = sizeof(RAW_RECORD);
    std::size_t kindAt = offsetof(RAW_RECORD, kind);
};

// The older record has a 4-byte time before its kind.
constexpr std::size_t kOldRawKindAt = 4;

Geometry GeometryOf(std::int64_t version) {
    Geometry g;
    g.version = version;
    if (version <= kVersionLayoutC) {
        g.headerSize = version == kVersionLayoutC ? kHeaderSizeC : kHeaderSizeB;
        g.rawSize = kOldRawRecordSize;
        g.kindAt = kOldRawKindAt;
    }
    return g;
}

// The snapshot size a whole header of its version gives, converted as the readers convert it.
std::int32_t StoredSnapshotSize(const std::uint8_t* stored, std::int64_t version) {
    TEST_HEADER h;
    InitTestHeader(h);
    if (version > kVersionLayoutC) {
        std::memcpy(&h, stored, sizeof h);
    } else if (version == kVersionLayoutC) {
        h.From0826(std::span<const std::uint8_t, kHeaderSizeC>(stored, kHeaderSizeC));
    } else {
        std::array<std::uint8_t, kHeaderSizeB> b{};
        if (version <= kVersionLayoutA) {
            std::array<std::uint8_t, kHeaderSizeA> a{};
            InitHeaderA(a);
            std::memcpy(a.data(), stored, a.size());
            HeaderAToB(a, b);
        } else {
            std::memcpy(b.data(), stored, b.size());
        }
        h.FromOldHeader(b);
    }
    return h.settingsSize;
}

ReadOutcome Parse(const Bytes& bytes, LoadedTest& test) {
    test = LoadedTest{};
    InitTestHeader(test.header);
    return ParseMrovaFile(bytes, test);
}

// The kind of the raw record at a file offset; a record the file cuts short reads the bytes
// it lacks as zero, as the readers do.
std::int32_t KindIn(const Bytes& bytes, std::size_t at) {
    std::int32_t kind = 0; // a little-endian host: the bytes there are the low ones
    if (at < bytes.size())
        std::memcpy(&kind, bytes.data() + at,
                    std::min<std::size_t>(sizeof kind, bytes.size() - at));
    return kind;
}

std::int32_t KindAt(PreviewSource& file, const Geometry& g, std::uint64_t record) {
    return KindIn(ReadRange(file, record + g.kindAt, 4), 0);
}

// The kinds of consecutive raw records, read through a window.
class KindWalker {
public:
    KindWalker(PreviewSource& file, const Geometry& g) : m_file(file), m_kindAt(g.kindAt) {}

    std::int32_t KindAt(std::uint64_t record) {
        const std::uint64_t at = record + m_kindAt;
        if (at < m_start || at + 4 > m_start + m_window.size()) {
            // Small enough to stay in the cache while the kinds are picked out of it.
            constexpr std::uint64_t kWindowBytes = std::uint64_t(256) << 10;
            const std::uint64_t size = m_file.Size();
            m_start = at;
            m_window = ReadRange(
                m_file, at,
                static_cast<std::size_t>(at < size ? std::min(kWindowBytes, size - at) : 0));
        }
        return KindIn(m_window, static_cast<std::size_t>(at - m_start));
    }

private:
    PreviewSource& m_file;
    std::size_t m_kindAt;
    std::uint64_t m_start = 0;
    Bytes m_window;
};

// Where the last raw block the readers keep starts, how many they keep, and how many of the
// modification records before it they store.
struct LastBlock {
    std::uint64_t at = 0;
    std::int64_t held = 0;
    std::int64_t modsBefore = 0;
};

// The readers' walk over the raw blocks, by their kinds alone.
std::optional<LastBlock> WalkBlocks(PreviewSource& file, const Geometry& g, std::uint64_t base,
                                    std::int64_t announced, std::uint64_t block) {
    const std::uint64_t size = file.Size();
    const std::uint64_t fit = (size - base) / block;
    const std::uint64_t r = std::min<std::uint64_t>(static_cast<std::uint64_t>(announced), fit);
    KindWalker kinds(file, g);
    std::optional<LastBlock> last;
    std::int64_t modsBefore = 0;
    std::uint64_t at = base;
    for (std::uint64_t i = 0; i < r && at < size; ++i) {
        last = LastBlock{at, static_cast<std::int64_t>(i) + 1, modsBefore};
        const bool isModified = kinds.KindAt(at) == kRawModified;
        at += block + (isModified ? kGroupSize * g.rawSize : 0);
        modsBefore += isModified ? static_cast<std::int64_t>(kGroupSize) : 0;
    }
    return last;
}

// A file written whole ends with its last block, after R - 1 blocks and E modification
// records in all: the last block lies at one of two places, by whether it is modified.
std::optional<LastBlock> LastBlockByCounts(PreviewSource& file, const Geometry& g,
                                           std::uint64_t base, std::int64_t announced,
                                           std::int32_t e, std::uint64_t block) {
    if (e < 0)
        return std::nullopt;
    const std::uint64_t mods = static_cast<std::uint64_t>(e);
    const std::uint64_t end =
        base + static_cast<std::uint64_t>(announced) * block + mods * g.rawSize;
    if (end != file.Size())
        return std::nullopt;
    const std::uint64_t plain = end - block;
    const std::uint64_t group = kGroupSize * g.rawSize;
    const bool plainFits = KindAt(file, g, plain) != kRawModified;
    const bool modifiedFits = mods >= kGroupSize && KindAt(file, g, plain - group) == kRawModified;
    // Both or neither: the counts alone cannot tell.
    if (plainFits == modifiedFits)
        return std::nullopt;
    if (plainFits)
        return LastBlock{plain, announced, e};
    return LastBlock{plain - group, announced, e - static_cast<std::int64_t>(kGroupSize)};
}

// The raw block at offset as the readers read it: its record, its group when it is modified
// and its snapshot, the bytes the file lacks as zeros.
Bytes ReadBlock(PreviewSource& file, const Geometry& g, std::uint64_t at, std::size_t snapshot) {
    const std::size_t group = kGroupSize * g.rawSize;
    Bytes bytes = ReadRange(file, at, g.rawSize + group + snapshot);
    bytes.resize(g.rawSize + group + snapshot, 0);
    const bool modified = ValueAt<std::int32_t>(bytes, g.kindAt) == kRawModified;
    bytes.resize(g.rawSize + (modified ? group : 0) + snapshot);
    return bytes;
}

PreviewParts ReadTestFileParts(PreviewSource& file, const Geometry& g) {
    PreviewParts parts;
    const std::size_t base = kOffsetTestHeader + g.headerSize;
    Bytes head = ReadRange(file, 0, base);
    parts.outcome = Parse(head, parts.test);
    // A file that ends in its header holds nothing more; a refused one shows nothing.
    if (head.size() < base || !parts.outcome.Usable())
        return parts;
    const std::int32_t e = ValueAt<std::int32_t>(head, kOffsetTestCounts);
    const std::int32_t rMinus1 = ValueAt<std::int32_t>(head, kOffsetTestCounts + 4);
    // A size the readers refuse has refused the header above; this keeps the block sane.
    const std::int32_t snapshot = StoredSnapshotSize(head.data() + kOffsetTestHeader, g.version);
    if (snapshot < 0 || snapshot > kMaxSettingsSize)
        return parts;
    const std::uint64_t block = g.rawSize + static_cast<std::size_t>(snapshot);
    const std::uint64_t size = file.Size();

    if (rMinus1 <= 0) {
        // The readers keep no raw record; the block after the header is the last one shown,
        // read as if one block were announced.
        if (size - base < block)
            return parts;
        Bytes one = head;
        PutAt<std::int32_t>(one, kOffsetTestCounts + 4, 1);
        const Bytes rest = ReadBlock(file, g, base, static_cast<std::size_t>(snapshot));
        one.insert(one.end(), rest.begin(), rest.end());
        LoadedTest first;
        if (Parse(one, first).Usable() && !first.raw.empty()) {
            parts.test.raw = {first.raw.front()};
            parts.heldRaw = 1;
        }
        return parts;
    }

    const std::int64_t announced = std::int64_t{rMinus1} + 1;
    std::optional<LastBlock> last = LastBlockByCounts(file, g, base, announced, e, block);
    if (!last)
        last = WalkBlocks(file, g, base, announced, block);
    if (!last)
        return parts;
    // The modification records the readers store: E bounded by the blocks and the file.
    const std::uint64_t bounded =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(announced), (size - base) / block);
    const std::int64_t stored = std::min<std::int64_t>(
        {std::max<std::int64_t>(e, 0), static_cast<std::int64_t>(kGroupSize * bounded),
         static_cast<std::int64_t>((size - base) / g.rawSize)});
    // E of the file of one block: as many of its group as the readers store.
    Bytes one = head;
    PutAt<std::int32_t>(one, kOffsetTestCounts,
                        static_cast<std::int32_t>(
                            std::clamp<std::int64_t>(stored - last->modsBefore, 0, kGroupSize)));
    const Bytes rest = ReadBlock(file, g, last->at, static_cast<std::size_t>(snapshot));
    one.insert(one.end(), rest.begin(), rest.end());
    parts.outcome = Parse(one, parts.test);
    if (parts.outcome.Usable() && !parts.test.raw.empty())
        parts.heldRaw = last->held;
    return parts;
}

PreviewParts ReadAnalysisFileParts(PreviewSource& file, const Geometry& g) {
    PreviewParts parts;
    const std::size_t countAt = kOffsetAnalysisHeader + g.headerSize;
    Bytes bytes = ReadRange(file, 0, countAt + 4);
    if (bytes.size() == countAt + 4) {
        const std::int32_t n = ValueAt<std::int32_t>(bytes, countAt);
        // Never more readings than the rest of the file holds, as the readers count them.
        const std::uint64_t fit = (file.Size() - bytes.size()) / sizeof(READING_REC);
        const std::uint64_t count =
            n > 0 ? std::min<std::uint64_t>(static_cast<std::uint64_t>(n), fit) : 0;
        const Bytes readings =
            ReadRange(file, bytes.size(), static_cast<std::size_t>(count * sizeof(READING_REC)));
        bytes.insert(bytes.end(), readings.begin(), readings.end());
    }
    parts.outcome = Parse(bytes, parts.test);
    return parts;
}

} // namespace

std::unique_ptr<PreviewSource> OpenPreviewFile(const std::string& path) {
    // O_NONBLOCK: a FIFO must not hold the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PreviewFile>(fd, static_cast<std::uint64_t>(st.st_size));
}

PreviewParts ReadPreviewParts(PreviewSource& file, const FilePrefix& prefix) {
    const Geometry g = GeometryOf(prefix.version);
    return prefix.kind == kKindTestFile ? ReadTestFileParts(file, g)
                                        : ReadAnalysisFileParts(file, g);
}

} // namespace kpx
