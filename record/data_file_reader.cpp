// Readers of "MROVA" files: analysis files (kinds 2, 3) and instrument test files (kind 1),
// of the current version and of the older layouts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/byte_cursor.h"
#include "record/file_format.h"
#include "record/file_input.h"
#include "record/file_messages.h"
#include "record/finite_values.h"
#include "record/grade_builder.h"
#include "record/loaded_test.h"

namespace kpx {

namespace {

// How the records of one version lie in the file.
struct Layout {
    std::int64_t version = 0;
    bool old = false; // 176-byte raw records and, before 0826, the older snapshot
    std::size_t headerSize = sizeof(TEST_HEADER);
    std::size_t rawSize = sizeof(RAW_RECORD);
    bool oldSettings = false;
    bool damagedVersion = false; // NaN or an infinity: no program writes that
};

Layout LayoutOf(std::int64_t version, double stored) {
    Layout l;
    l.version = version;
    l.damagedVersion = !std::isfinite(stored);
    if (version <= kVersionLayoutC) {
        l.old = true;
        l.rawSize = kOldRawRecordSize;
        l.headerSize = version == kVersionLayoutC ? kHeaderSizeC : kHeaderSizeB;
        l.oldSettings = version != kVersionLayoutC;
    }
    return l;
}

// Reads the header in the layout of its version into out.header (which holds the document's
// header, kept where an older layout has nothing).
template <typename In> bool ReadHeader(In& in, const Layout& layout, TEST_HEADER& header) {
    if (!layout.old)
        return in.ReadOver(&header, sizeof header);
    if (layout.version == kVersionLayoutC) {
        std::array<std::uint8_t, kHeaderSizeC> c{};
        const bool whole = in.ReadBytes(c.data(), c.size());
        header.From0826(c);
        return whole;
    }
    std::array<std::uint8_t, kHeaderSizeB> b{};
    bool whole;
    if (layout.version <= kVersionLayoutA) {
        std::array<std::uint8_t, kHeaderSizeA> a{};
        InitHeaderA(a);
        whole = in.ReadOver(a.data(), a.size());
        HeaderAToB(a, b);
    } else {
        whole = in.ReadBytes(b.data(), b.size());
    }
    header.FromOldHeader(b);
    return whole;
}

template <typename In> bool ReadRawRecord(In& in, const Layout& layout, RAW_RECORD& rec) {
    if (!layout.old)
        return in.ReadBytes(&rec, sizeof rec);
    std::array<std::uint8_t, kOldRawRecordSize> old{};
    const bool whole = in.ReadBytes(old.data(), old.size());
    rec.FromOld(old);
    return whole;
}

// A snapshot of the stored size: a larger one is read whole and cut, a smaller one leaves
// the rest zero.
template <typename In>
bool ReadSnapshot(In& in, const Layout& layout, std::size_t size, RECORD_SETTINGS& out) {
    if (layout.oldSettings) {
        std::array<std::uint8_t, kOldSettingsSize> old{};
        const std::size_t keep = std::min(size, old.size());
        bool whole = in.ReadBytes(old.data(), keep);
        whole = in.Skip(size - keep) && whole;
        out.FromOld(old);
        return whole;
    }
    out = RECORD_SETTINGS{};
    const std::size_t keep = std::min(size, sizeof out);
    bool whole = in.ReadBytes(&out, keep);
    return in.Skip(size - keep) && whole;
}

// The bytes in memory, with the window of FileInput.
class SpanInput : public ByteCursor {
public:
    explicit SpanInput(std::span<const std::uint8_t> bytes)
        : ByteCursor(bytes), m_data(bytes.data()) {}
    const std::uint8_t* Peek(std::size_t n) const {
        return n <= Remaining() ? m_data + Position() : nullptr;
    }

private:
    const std::uint8_t* m_data;
};

// Appends a whole record copied out of the input, false (nothing appended) when it is not
// there whole; the compiler drops the zero fill that the copy overwrites.
template <typename T, typename In> bool AppendWhole(In& in, std::vector<T>& records) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::uint8_t* p = in.Peek(sizeof(T));
    if (!p)
        return false;
    T rec;
    std::memcpy(&rec, p, sizeof rec);
    records.push_back(rec);
    in.Skip(sizeof rec);
    return true;
}

// What the reader decides on from a raw record as it is appended.
struct RawKeys {
    std::int32_t kind = 0;
    std::int32_t gradeId = 0;
    bool finite = true;
};

// Whole records of the current layout are appended straight from the input; anything else
// (older layouts, other snapshot sizes, the end of a short file) is read as its layout says.
// The keys come from the bytes read, not from the new record, whose stores to memory the
// next loads would wait for.
template <typename In>
bool AppendRawRecord(In& in, const Layout& layout, const FiniteValueCheck& check,
                     std::vector<RAW_RECORD>& records, RawKeys& keys) {
    if (!layout.old) {
        if (const std::uint8_t* p = in.Peek(sizeof(RAW_RECORD))) {
            std::memcpy(&keys.kind, p + offsetof(RAW_RECORD, kind), sizeof keys.kind);
            std::memcpy(&keys.gradeId, p + offsetof(RAW_RECORD, gradeId), sizeof keys.gradeId);
            keys.finite = check.FiniteRecordAt(p);
            return AppendWhole(in, records);
        }
    }
    const bool whole = ReadRawRecord(in, layout, records.emplace_back());
    keys = {records.back().kind, records.back().gradeId, check.Finite(records.back())};
    return whole;
}

template <typename In>
bool AppendSnapshot(In& in, const Layout& layout, std::size_t size,
                    std::vector<RECORD_SETTINGS>& snapshots, bool& finite) {
    if (!layout.oldSettings && size == sizeof(RECORD_SETTINGS)) {
        if (const std::uint8_t* p = in.Peek(sizeof(RECORD_SETTINGS))) {
            finite = FiniteValueCheck::FiniteSnapshotAt(p);
            return AppendWhole(in, snapshots);
        }
    }
    const bool whole = ReadSnapshot(in, layout, size, snapshots.emplace_back());
    finite = FiniteValueCheck::Finite(snapshots.back());
    return whole;
}

int EnabledChannels(const TEST_HEADER& header) {
    return static_cast<int>(
        std::count(std::begin(header.channelEnabled), std::end(header.channelEnabled), 1));
}

ReadOutcome Refuse(const char* message) {
    return {ReadOutcome::kRefused, message};
}

// What the raw-record part of a file gave.
struct RawPart {
    std::int32_t rawCount = 0;
    std::int32_t modCount = 0;
    bool gradesBuilt = false; // a test file's grades, built as its records were read
    bool uploadable = false;  // the file counts at least two raw records
};

// The readings of an analysis file (kinds 2, 3) with the header before them. Gives the
// message of a refusal, or nullptr.
template <typename In>
const char* ReadGradeReadings(In& in, const Layout& layout, LoadedTest& out, bool& whole) {
    in.Seek(kOffsetAnalysisHeader);
    whole = ReadHeader(in, layout, out.header) && whole;
    if (!FiniteValueCheck::Finite(out.header))
        return kMsgDamaged;
    // The readings' channels count; their pressures are the raw records'.
    const FiniteValueCheck readingCheck(out.header, false, false);
    std::int32_t n = 0;
    whole = in.Read(n) && whole;
    // No file ends so early that its count turns negative: the count itself is damaged.
    if (n < 0)
        return kMsgDamaged;
    // Never more readings than the rest of the file holds.
    const std::size_t fit = in.Remaining() / sizeof(READING_REC);
    if (static_cast<std::size_t>(n) > fit) {
        whole = false;
        n = static_cast<std::int32_t>(fit);
    }
    // A grade is a run of readings with one grade number, sized once and copied whole.
    const std::uint8_t* readings = n > 0 ? in.Peek(std::size_t(n) * sizeof(READING_REC)) : nullptr;
    if (!readings)
        n = 0; // none, or a file that could not be read (refused by its reader)
    const auto gradeAt = [&](std::int32_t i) {
        std::int32_t grade;
        std::memcpy(&grade,
                    readings + std::size_t(i) * sizeof(READING_REC) + offsetof(READING_REC, grade),
                    sizeof grade);
        return grade;
    };
    for (std::int32_t begin = 0; begin < n;) {
        const std::int32_t first = gradeAt(begin);
        std::int32_t end = begin + 1;
        while (end < n && gradeAt(end) == first)
            ++end;
        auto grade = COneGradeData::WithReadings(end - begin);
        in.ReadBytes(&(*grade)[0], std::size_t(end - begin) * sizeof(READING_REC));
        if (!readingCheck.Finite(std::span(&(*grade)[0], std::size_t(end - begin))))
            return kMsgDamaged;
        out.grades.AddTail(std::move(grade));
        begin = end;
    }
    return nullptr;
}

// The three records of a modified record's group into the next free modification records;
// groups past E are read over and not stored. False when a stored one is damaged.
template <typename In>
bool ReadModificationGroup(In& in, const Layout& layout, const FiniteValueCheck& check,
                           std::vector<RAW_RECORD>& modifications, std::size_t& next, bool& whole) {
    for (std::size_t k = 0; k < kGroupSize; ++k, ++next) {
        RAW_RECORD scratch{};
        const bool stored = next < modifications.size();
        RAW_RECORD& dst = stored ? modifications[next] : scratch;
        whole = ReadRawRecord(in, layout, dst) && whole;
        if (stored && !check.Finite(dst))
            return false;
    }
    return true;
}

// The announced raw blocks, each a raw record, its group when it is a modified one, and its
// snapshot; a test file's grades are built as its records are read, while they are cached.
template <typename In>
const char* ReadRawBlocks(In& in, const Layout& layout, std::int32_t kind, std::int32_t e,
                          std::size_t announced, std::size_t settingsSize, LoadedTest& out,
                          RawPart& part, bool& whole) {
    const bool sendsFirstPair = !layout.old && layout.version >= kVersionUpload;
    const FiniteValueCheck rawCheck(out.header, out.header.loadSensorType == 1, sendsFirstPair);
    // Bound R and E by what the rest of the file can hold.
    const std::size_t block = layout.rawSize + settingsSize;
    const std::size_t fit = in.Remaining() / block;
    std::size_t r = announced;
    if (r > fit) {
        whole = false;
        r = fit;
    }
    // E is bounded too: three per raw record, each taking a record's bytes.
    std::size_t mods = e > 0 ? static_cast<std::size_t>(e) : 0;
    mods = std::min({mods, r * kGroupSize, in.Remaining() / layout.rawSize});
    // Sized once; each record is appended as it is read (not zero-filled ahead).
    out.raw.reserve(r);
    out.settings.reserve(r);
    out.modifications.assign(mods, RAW_RECORD{});
    std::optional<TimedGradeBuilder> builder;
    if (kind == kKindTestFile) {
        PROJECT_INFO timing = out.project;
        out.header.ToProjectInfo(timing);
        builder.emplace(out.header, timing, out.grades);
    }
    std::size_t nextMod = 0;
    std::size_t runBegin = 0; // the first record of the grade not yet built
    std::int32_t gradeIdBefore = 0;
    for (std::size_t i = 0; i < r && !in.AtEnd(); ++i) {
        RawKeys keys;
        whole = AppendRawRecord(in, layout, rawCheck, out.raw, keys) && whole;
        if (!keys.finite)
            return kMsgDamaged;
        if (keys.kind == kRawModified &&
            !ReadModificationGroup(in, layout, rawCheck, out.modifications, nextMod, whole))
            return kMsgDamaged;
        bool finiteSnapshot = true;
        whole = AppendSnapshot(in, layout, settingsSize, out.settings, finiteSnapshot) && whole;
        if (!finiteSnapshot)
            return kMsgDamaged;
        // A record that starts a new grade closes the run before it.
        const std::size_t last = out.raw.size() - 1;
        if (builder && last > runBegin && keys.gradeId != gradeIdBefore) {
            builder->AddGrade(std::span(out.raw).subspan(runBegin, last - runBegin));
            runBegin = last;
        }
        gradeIdBefore = keys.gradeId;
    }
    if (builder) {
        builder->AddGrade(std::span(out.raw).subspan(runBegin));
        part.gradesBuilt = true;
    }
    const std::size_t kept = out.raw.size();
    if (kept < r) {
        // The file ended before the last announced block.
        whole = false;
        out.modifications.resize(std::min(mods, kept * kGroupSize));
    }
    part.rawCount = static_cast<std::int32_t>(out.raw.size());
    part.modCount = static_cast<std::int32_t>(out.modifications.size());
    return nullptr;
}

// The raw-record part of a test file (kind 1, with its header after the counts) or of an
// analysis file with raw records (kind 3): E, R - 1 and the blocks.
template <typename In>
const char* ReadRawPart(In& in, const Layout& layout, std::int32_t kind, LoadedTest& out,
                        RawPart& part, bool& whole) {
    if (kind == kKindTestFile)
        in.Seek(kOffsetTestCounts);
    std::int32_t e = 0;
    std::int32_t rMinus1 = 0;
    whole = in.Read(e) && whole;
    whole = in.Read(rMinus1) && whole;
    if (kind == kKindTestFile) {
        whole = ReadHeader(in, layout, out.header) && whole;
        if (!FiniteValueCheck::Finite(out.header))
            return kMsgDamaged;
    }
    const std::int32_t settingsSize = out.header.settingsSize;
    if (settingsSize < 0 || settingsSize > kMaxSettingsSize)
        return kMsgDamaged;
    part.uploadable = rMinus1 >= 1;
    if (rMinus1 <= 0)
        return nullptr;
    return ReadRawBlocks(in, layout, kind, e, static_cast<std::size_t>(rMinus1) + 1,
                         static_cast<std::size_t>(settingsSize), out, part, whole);
}

// What every kind ends with: the upload state, the project and instrument records from the
// header, the tables to show and a test file's grades when they were not built as it was read.
void FinishLoadedTest(const Layout& layout, std::int32_t kind, const RawPart& part,
                      LoadedTest& out) {
    out.uploadEnabled = !layout.old && layout.version >= kVersionUpload && kind != kKindReadings &&
                        part.uploadable && part.rawCount > 0;
    if (out.uploadEnabled) {
        out.header.uploadedCount = 0;
        out.header.stationTestId = 0;
    }

    out.header.ToProjectInfo(out.project);
    out.header.ToInstrumentInfo(out.instrument);
    out.instrument.rawCount = part.rawCount;
    out.instrument.modCount = part.modCount;
    out.showRawTable = part.rawCount > 0;
    out.showModificationTable = part.modCount > 0;
    out.tableChannels = EnabledChannels(out.header);

    if (kind == kKindTestFile && !part.gradesBuilt) {
        BuildTimedGradesFromRaw(out.raw, out.header, out.project, out.grades);
    }
    out.clearExtendedDisplay = true;
    // Every re-saved file carries the current snapshot after each raw record.
    out.header.settingsSize = kSettingsSize;
}

template <typename In> ReadOutcome ParseBody(In& in, const Layout& layout, LoadedTest& out) {
    bool whole = true;

    std::int32_t kind = 0;
    in.Seek(kOffsetKind);
    whole = in.Read(kind) && whole;
    if (kind != kKindTestFile && kind != kKindReadings && kind != kKindReadingsRaw)
        return Refuse(kMsgUnknownType);
    if (layout.damagedVersion)
        return Refuse(kMsgDamaged);
    out.origin = kind;
    out.kind = kind;
    out.grades.DeleteAllGrades();

    if (kind == kKindReadings || kind == kKindReadingsRaw) {
        if (const char* refusal = ReadGradeReadings(in, layout, out, whole))
            return Refuse(refusal);
    }

    out.raw.clear();
    out.modifications.clear();
    out.settings.clear();
    RawPart part;
    if (kind == kKindTestFile || kind == kKindReadingsRaw) {
        if (const char* refusal = ReadRawPart(in, layout, kind, out, part, whole))
            return Refuse(refusal);
    }
    FinishLoadedTest(layout, kind, part, out);

    if (!whole)
        return {ReadOutcome::kTruncated, kMsgTruncated};
    return {};
}

} // namespace

std::string LeadingText(std::span<const std::uint8_t> bytes, std::size_t limit) {
    const std::size_t n = std::min(limit, bytes.size());
    if (n == 0) // an empty span may have no storage to search
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* nul = std::memchr(begin, 0, n);
    return std::string(begin, nul ? static_cast<const char*>(nul) - begin : n);
}

bool HasOldMrovaLayout(std::span<const std::uint8_t> bytes) {
    SpanInput in(bytes);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    return VersionCode(version) <= kVersionLayoutC;
}

ReadOutcome ParseMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out) {
    if (HasOldMrovaLayout(bytes))
        return ParseOldMrovaFile(bytes, out);
    SpanInput in(bytes);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    return ParseBody(in, LayoutOf(VersionCode(version), version), out);
}

ReadOutcome ParseOldMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out) {
    SpanInput in(bytes);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    Layout layout = LayoutOf(std::min(VersionCode(version), kVersionLayoutC), version);
    return ParseBody(in, layout, out);
}

ReadOutcome ParseCurrentMrovaFile(FileInput& in, LoadedTest& out) {
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    const std::int64_t code = VersionCode(version);
    if (code <= kVersionLayoutC)
        return Refuse(kMsgUnknownType);
    ReadOutcome outcome = ParseBody(in, LayoutOf(code, version), out);
    if (in.Failed())
        return Refuse(kMsgOpenFailed);
    return outcome;
}

} // namespace kpx
