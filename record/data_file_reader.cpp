// Readers of "MROVA" files: analysis files (kinds 2, 3) and instrument test files (kind 1),
// of the current version and of the older layouts.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/byte_cursor.h"
#include "record/file_format.h"
#include "record/file_messages.h"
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
};

Layout LayoutOf(std::int64_t version) {
    Layout l;
    l.version = version;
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
bool ReadHeader(ByteCursor& in, const Layout& layout, TEST_HEADER& header) {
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

bool ReadRawRecord(ByteCursor& in, const Layout& layout, RAW_RECORD& rec) {
    if (!layout.old)
        return in.ReadBytes(&rec, sizeof rec);
    std::array<std::uint8_t, kOldRawRecordSize> old{};
    const bool whole = in.ReadBytes(old.data(), old.size());
    rec.FromOld(old);
    return whole;
}

// A snapshot of the stored size: a larger one is read whole and cut, a smaller one leaves
// the rest zero.
bool ReadSnapshot(ByteCursor& in, const Layout& layout, std::size_t size, RECORD_SETTINGS& out) {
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

int EnabledChannels(const TEST_HEADER& header) {
    return static_cast<int>(
        std::count(std::begin(header.channelEnabled), std::end(header.channelEnabled), 1));
}

ReadOutcome Refuse(const char* message) {
    return {ReadOutcome::kRefused, message};
}

ReadOutcome ParseBody(std::span<const std::uint8_t> bytes, const Layout& layout, LoadedTest& out) {
    ByteCursor in(bytes);
    bool whole = true;

    std::int32_t kind = 0;
    in.Seek(kOffsetKind);
    whole = in.Read(kind) && whole;
    if (kind != kKindTestFile && kind != kKindReadings && kind != kKindReadingsRaw)
        return Refuse(kMsgUnknownType);
    out.origin = kind;
    out.kind = kind;
    out.grades.DeleteAllGrades();

    if (kind == kKindReadings || kind == kKindReadingsRaw) {
        in.Seek(kOffsetAnalysisHeader);
        whole = ReadHeader(in, layout, out.header) && whole;
        std::int32_t n = 0;
        whole = in.Read(n) && whole;
        // Never more readings than the rest of the file holds.
        const std::size_t fit = in.Remaining() / sizeof(READING_REC);
        if (n < 0 || static_cast<std::size_t>(n) > fit) {
            whole = false;
            n = n < 0 ? 0 : static_cast<std::int32_t>(fit);
        }
        COneGradeData* current = nullptr;
        int currentGrade = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            READING_REC reading;
            in.Read(reading);
            if (!current || reading.grade != currentGrade) {
                auto grade = std::make_unique<COneGradeData>();
                current = grade.get();
                currentGrade = reading.grade;
                out.grades.AddTail(std::move(grade));
            }
            current->Add(reading);
        }
    }

    out.raw.clear();
    out.modifications.clear();
    out.settings.clear();
    std::int32_t rawCount = 0;
    std::int32_t modCount = 0;
    bool uploadable = false;
    if (kind == kKindTestFile || kind == kKindReadingsRaw) {
        if (kind == kKindTestFile)
            in.Seek(kOffsetTestCounts);
        std::int32_t e = 0;
        std::int32_t rMinus1 = 0;
        whole = in.Read(e) && whole;
        whole = in.Read(rMinus1) && whole;
        if (kind == kKindTestFile)
            whole = ReadHeader(in, layout, out.header) && whole;
        const std::int32_t settingsSize = out.header.settingsSize;
        if (settingsSize < 0 || settingsSize > kMaxSettingsSize)
            return Refuse(kMsgDamaged);
        uploadable = rMinus1 >= 1;
        if (rMinus1 > 0) {
            // Bound R and E by what the rest of the file can hold.
            const std::size_t block = layout.rawSize + static_cast<std::size_t>(settingsSize);
            const std::size_t fit = in.Remaining() / block;
            std::size_t r = static_cast<std::size_t>(rMinus1) + 1;
            if (r > fit) {
                whole = false;
                r = fit;
            }
            // E is bounded too: three per raw record, each taking a record's bytes.
            std::size_t mods = e > 0 ? static_cast<std::size_t>(e) : 0;
            mods = std::min({mods, r * kGroupSize, in.Remaining() / layout.rawSize});
            out.raw.assign(r, RAW_RECORD{});
            out.settings.assign(r, RECORD_SETTINGS{});
            out.modifications.assign(mods, RAW_RECORD{});
            std::size_t nextMod = 0;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < r && !in.AtEnd(); ++i, ++kept) {
                whole = ReadRawRecord(in, layout, out.raw[i]) && whole;
                if (out.raw[i].kind == kRawModified) {
                    for (std::size_t k = 0; k < kGroupSize; ++k, ++nextMod) {
                        // Groups past E are read over and not stored.
                        RAW_RECORD scratch{};
                        RAW_RECORD& dst = nextMod < mods ? out.modifications[nextMod] : scratch;
                        whole = ReadRawRecord(in, layout, dst) && whole;
                    }
                }
                whole = ReadSnapshot(in, layout, static_cast<std::size_t>(settingsSize),
                                     out.settings[i]) &&
                        whole;
            }
            if (kept < r) {
                // The file ended before the last announced block.
                whole = false;
                out.raw.resize(kept);
                out.settings.resize(kept);
                out.modifications.resize(std::min(mods, kept * kGroupSize));
            }
            rawCount = static_cast<std::int32_t>(out.raw.size());
            modCount = static_cast<std::int32_t>(out.modifications.size());
        }
    }

    out.uploadEnabled = !layout.old && layout.version >= kVersionUpload && kind != kKindReadings &&
                        uploadable && rawCount > 0;
    if (out.uploadEnabled) {
        out.header.uploadedCount = 0;
        out.header.stationTestId = 0;
    }

    out.header.ToProjectInfo(out.project);
    out.header.ToInstrumentInfo(out.instrument);
    out.instrument.rawCount = rawCount;
    out.instrument.modCount = modCount;
    out.showRawTable = rawCount > 0;
    out.showModificationTable = modCount > 0;
    out.tableChannels = EnabledChannels(out.header);

    if (kind == kKindTestFile) {
        BuildGradesFromRaw(out.raw, out.header, out.grades);
        RecalcReadingTimes(out.grades, out.project);
    }
    out.clearExtendedDisplay = true;
    // Every re-saved file carries the current snapshot after each raw record.
    out.header.settingsSize = kSettingsSize;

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

ReadOutcome ParseMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out) {
    ByteCursor in(bytes);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    const std::int64_t code = VersionCode(version);
    if (code <= kVersionLayoutC)
        return ParseOldMrovaFile(bytes, out);
    return ParseBody(bytes, LayoutOf(code), out);
}

ReadOutcome ParseOldMrovaFile(std::span<const std::uint8_t> bytes, LoadedTest& out) {
    ByteCursor in(bytes);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    Layout layout = LayoutOf(std::min(VersionCode(version), kVersionLayoutC));
    return ParseBody(bytes, layout, out);
}

} // namespace kpx
