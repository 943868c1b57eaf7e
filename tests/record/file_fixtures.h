// Hand-laid byte images of every file layout, and a recording frame and view for file tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frame.h"
#include "platform/view.h"

namespace kpx::fixture {

using Bytes = std::vector<std::uint8_t>;

// Writes a little-endian value at an offset, growing the buffer with zeros as needed.
template <typename T> void Put(Bytes& b, std::size_t at, T value) {
    // Growing first keeps the memcpy inside the buffer; any gap between the old end and at is
    // filled with zeros, so fields a fixture never writes read back as 0.
    if (b.size() < at + sizeof value)
        b.resize(at + sizeof value, 0);
    std::memcpy(b.data() + at, &value, sizeof value);
}

// Writes the characters without a terminating NUL.
inline void PutText(Bytes& b, std::size_t at, std::string_view text) {
    // Only the characters are copied, so a string shorter than its field ends where the buffer
    // already holds a zero, which is only certain in freshly grown space.
    if (b.size() < at + text.size())
        b.resize(at + text.size(), 0);
    std::memcpy(b.data() + at, text.data(), text.size());
}

// Never shrinks: a size at or below the current size leaves the buffer as it is.
inline void Grow(Bytes& b, std::size_t size) {
    if (b.size() < size)
        b.resize(size, 0);
}

// No bounds check: the caller must make sure at plus sizeof(T) lies within the buffer. memcpy
// rather than a cast keeps the read free of alignment demands.
template <typename T> T Get(const Bytes& b, std::size_t at) {
    T v{};
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// Copies the object's whole representation, padding included, so two records compared through this
// match only when every byte matches.
template <typename T> Bytes RecordBytes(const T& rec) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&rec);
    return Bytes(p, p + sizeof rec);
}

// ---- Header layouts -------------------------------------------------------------------

enum class Layout { kA, kB, kC, kCurrent };

inline Layout LayoutOfVersion(double version) {
    const long long code = std::llround(version * 10000.0);
    if (code <= 20130411)
        return Layout::kA;
    if (code < 20130826)
        return Layout::kB;
    if (code == 20130826)
        return Layout::kC;
    return Layout::kCurrent;
}

// Layouts A and B share the 1864-byte size; only their field offsets differ.
inline std::size_t HeaderSize(Layout l) {
    return l == Layout::kCurrent ? 1640 : l == Layout::kC ? 1632 : 1864;
}
// Every layout but the current one stores raw records in PutRaw's 176-byte form with a 32-bit
// time.
inline bool OldRecords(Layout l) {
    return l != Layout::kCurrent;
}
// Layouts A and B get the 96-byte int32 snapshot of OldSnapshotPattern; C and current get the
// 68-byte byte pattern.
inline bool OldSnapshot(Layout l) {
    return l == Layout::kA || l == Layout::kB;
}
inline std::size_t RawSize(Layout l) {
    return OldRecords(l) ? 176 : 184;
}

// PutHeader marks these channels averaged and enabled, and sets use to 1 only for the first two.
inline constexpr int kEnabledChannels = 3; // channels 1 to 3; channel 3 is an anchor pile
// Twelve entries per table; PutHeader writes all twelve, BuildHobvex only the first eight.
inline constexpr std::uint16_t kLoadIntervals[12] = {0, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
inline constexpr std::uint16_t kUnloadIntervals[12] = {0, 2, 3, 5, 8, 9, 10, 12, 14, 15, 16, 18};

struct HeaderFields {
    std::string site = "SITE-7";
    std::string pile = "P-42";
    // 68 equals the length of SnapshotPattern, so by default current snapshots are written whole,
    // neither cut nor padded.
    std::int32_t settingsSize = 68;
    std::int32_t stationId = 0;
    std::int16_t uploaded = 0; // not in layouts A and B
    std::int32_t maxLoad = 1200;
    bool channels = true;
};

// Offsets of the header fields the tests need, for each layout.
struct HeaderOffsets {
    // channelStep is the distance between one channel's flag and the next: 1 for one-byte flags, 4
    // for int32 flags.
    std::size_t site, pile, averaged, enabled, use, channelStep;
    // intervalStep 2 selects uint16 table entries; any other value makes PutHeader write int32
    // entries four bytes apart.
    std::size_t loadIntervals, unloadIntervals, intervalStep;
    std::size_t maxLoad, settingsSize, stationId;
    std::optional<std::size_t> uploaded;
};

// The braces list values in the struct's field order: site, pile, averaged, enabled, use,
// channelStep, the two interval tables, intervalStep, maxLoad, settingsSize, stationId and
// uploaded; uploaded exists only in C and current.
inline HeaderOffsets OffsetsOf(Layout l) {
    switch (l) {
    case Layout::kCurrent:
        return {24, 114, 159, 185, 201, 1, 908, 932, 2, 956, 1056, 1072, 1176};
    case Layout::kC: // bytes 89..1035 four earlier, 1040..1239 eight earlier
        return {20, 110, 155, 181, 197, 1, 904, 928, 2, 952, 1048, 1064, 1168};
    case Layout::kB:
        return {20, 110, 164, 240, 304, 4, 1124, 1172, 4, 1220, 1352, 1368, std::nullopt};
    case Layout::kA: // B bytes from 108 lie eight earlier
        return {20, 102, 156, 232, 296, 4, 1116, 1164, 4, 1212, 1344, 1360, std::nullopt};
    }
    // Reached only for a value outside the four enumerators; it yields all-zero offsets.
    return {};
}

// Non-zero bytes in the reserved and padding areas of a current header (offsets within it).
inline std::vector<std::pair<std::size_t, std::size_t>> ReservedAreas() {
    // Half-open ranges [from, to) inside the 1640-byte current header; the last one ends exactly
    // at HeaderSize(kCurrent).
    return {{14, 16},     {139, 140},   {177, 180},   {809, 827},   {898, 900},
            {907, 908},   {987, 988},   {1020, 1024}, {1077, 1078}, {1099, 1100},
            {1100, 1172}, {1172, 1176}, {1178, 1180}, {1182, 1640}};
}

inline std::uint8_t ReservedByte(std::size_t offset) {
    // The result always lies in 1 to 251, never zero. For offset 14: 14 times 7 plus 3 is 101,
    // modulo 251 is 101, plus 1 gives 102.
    return static_cast<std::uint8_t>((offset * 7 + 3) % 251 + 1);
}

// Reserved bytes are laid first, so any field written afterwards overwrites an overlapping
// reserved byte. Other layouts keep those areas zero.
inline void PutHeader(Bytes& b, std::size_t at, Layout l, const HeaderFields& h) {
    Grow(b, at + HeaderSize(l));
    const HeaderOffsets o = OffsetsOf(l);
    if (l == Layout::kCurrent) {
        for (auto [from, to] : ReservedAreas())
            for (std::size_t i = from; i < to; ++i)
                b[at + i] = ReservedByte(i);
    }
    // The header carries the same five-character signature at its own start as the file prefix.
    PutText(b, at, "MROVA");
    PutText(b, at + o.site, h.site);
    PutText(b, at + o.pile, h.pile);
    if (h.channels) {
        for (int c = 0; c < kEnabledChannels; ++c) {
            // Channel c's flag lies c times channelStep past each base. In layout B, averaged
            // starts at 164, so channel 2's int32 flag lands at 172.
            const std::size_t off = o.channelStep * static_cast<std::size_t>(c);
            const std::int32_t use = c < 2 ? 1 : 0;
            if (o.channelStep == 1) {
                b[at + o.averaged + off] = 1;
                b[at + o.enabled + off] = 1;
                b[at + o.use + off] = static_cast<std::uint8_t>(use);
            } else {
                Put<std::int32_t>(b, at + o.averaged + off, 1);
                Put<std::int32_t>(b, at + o.enabled + off, 1);
                Put<std::int32_t>(b, at + o.use + off, use);
            }
        }
    }
    for (std::size_t i = 0; i < 12; ++i) {
        if (o.intervalStep == 2) {
            Put<std::uint16_t>(b, at + o.loadIntervals + 2 * i, kLoadIntervals[i]);
            Put<std::uint16_t>(b, at + o.unloadIntervals + 2 * i, kUnloadIntervals[i]);
        } else {
            Put<std::int32_t>(b, at + o.loadIntervals + 4 * i, kLoadIntervals[i]);
            Put<std::int32_t>(b, at + o.unloadIntervals + 4 * i, kUnloadIntervals[i]);
        }
    }
    Put<std::int32_t>(b, at + o.maxLoad, h.maxLoad);
    Put<std::int32_t>(b, at + o.settingsSize, h.settingsSize);
    Put<std::int32_t>(b, at + o.stationId, h.stationId);
    // Only layouts C and current have an offset here, so in A and B h.uploaded is dropped.
    if (o.uploaded)
        Put<std::int16_t>(b, at + *o.uploaded, h.uploaded);
}

// ---- Readings, raw records, snapshots --------------------------------------------------

struct ReadingFields {
    std::int32_t grade = 0;
    std::int32_t loading = 1;
    std::int32_t load = 0;
    std::int32_t minutes = 0;
    double d[3] = {};
    double average = 0.0;
};

// Each reading occupies 152 bytes: four int32s at 0 to 15, three doubles at 16 to 39 and the
// average at 144; bytes 40 to 143 stay zero.
inline void PutReading(Bytes& b, std::size_t at, const ReadingFields& r) {
    Grow(b, at + 152);
    Put<std::int32_t>(b, at + 0, r.grade);
    Put<std::int32_t>(b, at + 4, r.loading);
    Put<std::int32_t>(b, at + 8, r.load);
    Put<std::int32_t>(b, at + 12, r.minutes);
    for (std::size_t c = 0; c < 3; ++c)
        Put<double>(b, at + 16 + 8 * c, r.d[c]);
    Put<double>(b, at + 144, r.average);
}

struct RawFields {
    std::int64_t time = 0;
    std::int32_t kind = 0;
    std::int32_t loading = 1;
    std::int32_t gradeId = 0;
    std::int32_t index = 0;
    std::int32_t target = 0;
    std::int32_t load1 = 0;
    std::int32_t load2 = 0;
    double p1 = 0.0;
    double p2 = 0.0;
    double d[3] = {};
};

// Old records run 176 bytes with a 32-bit time, so every field after it sits four bytes earlier
// than in the 184-byte current form. Unwritten tails stay zero (72 to 175 old, 80 to 183 current).
inline void PutRaw(Bytes& b, std::size_t at, const RawFields& r, bool old) {
    if (old) {
        Grow(b, at + 176);
        // Times outside the int32 range are truncated here.
        Put<std::int32_t>(b, at + 0, static_cast<std::int32_t>(r.time));
        Put<std::int32_t>(b, at + 4, r.kind);
        Put<std::int32_t>(b, at + 8, r.loading);
        Put<std::int32_t>(b, at + 12, r.gradeId);
        Put<std::int32_t>(b, at + 16, r.index);
        Put<std::int32_t>(b, at + 20, r.target);
        Put<std::int32_t>(b, at + 24, r.load1);
        Put<std::int32_t>(b, at + 28, r.load2);
        Put<double>(b, at + 32, r.p1);
        Put<double>(b, at + 40, r.p2);
        for (std::size_t c = 0; c < 3; ++c)
            Put<double>(b, at + 48 + 8 * c, r.d[c]);
        return;
    }
    Grow(b, at + 184);
    Put<std::int64_t>(b, at + 0, r.time);
    Put<std::int32_t>(b, at + 8, r.kind);
    Put<std::int32_t>(b, at + 12, r.loading);
    Put<std::int32_t>(b, at + 16, r.gradeId);
    Put<std::int32_t>(b, at + 20, r.index);
    Put<std::int32_t>(b, at + 24, r.target);
    Put<std::int32_t>(b, at + 28, r.load1);
    Put<std::int32_t>(b, at + 32, r.load2);
    Put<double>(b, at + 40, r.p1);
    Put<double>(b, at + 48, r.p2);
    for (std::size_t c = 0; c < 3; ++c)
        Put<double>(b, at + 56 + 8 * c, r.d[c]);
}

// The 68 bytes of a current snapshot with the given marker (every byte non-zero).
inline Bytes SnapshotPattern(int marker) {
    // Each byte falls in 1 to 250, never zero; the marker shifts the pattern so that neighbouring
    // blocks differ. For marker 1, byte 0 is 13 modulo 250 plus 1, which is 14.
    Bytes p(68);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>((marker * 13 + static_cast<int>(i)) % 250 + 1);
    return p;
}

// An older snapshot: consecutive int32 fields; field 0 stability judging, 92 last holding time.
inline Bytes OldSnapshotPattern(int marker) {
    Bytes p(96);
    for (std::size_t i = 0; i < 24; ++i)
        Put<std::int32_t>(p, 4 * i, marker + static_cast<int>(i));
    // Overwrites the int32 at byte 24 (field 6) with a float.
    Put<float>(p, 24, 10.5f + static_cast<float>(marker)); // the first limit
    return p;
}

// A snapshot of the stored size: a larger one continues with 0xEE, a smaller one is cut.
inline void PutSnapshot(Bytes& b, std::size_t at, std::size_t size, int marker, bool old) {
    // The size comes from the header's settingsSize. For a current snapshot of 100 bytes, 68
    // pattern bytes are followed by 32 bytes of 0xEE; a size of 0 writes nothing.
    const Bytes p = old ? OldSnapshotPattern(marker) : SnapshotPattern(marker);
    Grow(b, at + size);
    for (std::size_t i = 0; i < size; ++i)
        b[at + i] = i < p.size() ? p[i] : 0xEE;
}

// ---- Whole files -----------------------------------------------------------------------

inline void PutPrefix(Bytes& b, double version, std::int32_t kind) {
    // The prefix spans 256 bytes; the kind ends at byte 22, so a file cut to 22 bytes still holds
    // it.
    Grow(b, 256);
    PutText(b, 0, "MROVA");
    Put<double>(b, 10, version);
    Put<std::int32_t>(b, 18, kind);
}

struct RawBlockPlan {
    RawFields rec;
    std::vector<RawFields> group; // written after rec, whatever its kind
    int snapshotMarker = 0;
};

// The default version 2013.0917 maps to the current layout. n, e and rMinus1 override the stored
// counts so that files whose counts disagree with their contents can be built.
struct FilePlan {
    double version = 2013.0917;
    std::int32_t kind = 3;
    std::int32_t unfinished = 0;
    HeaderFields header;
    std::vector<ReadingFields> readings;
    std::vector<RawBlockPlan> raws;
    std::optional<std::int32_t> n, e, rMinus1; // stored counts; by default from the contents
};

struct BuiltFile {
    Bytes bytes;
    std::size_t headerAt = 0;
    std::size_t readingsAt = 0;       // kinds 2 and 3
    std::size_t rawCountsAt = 0;      // E, then R - 1
    std::vector<std::size_t> blockAt; // each raw block
};

// The version picks the layout for the header, the raw records and the snapshots together. Kind 1
// stores the unfinished flag, E and R - 1 in front of its header. Kinds 2 and 3 put the header
// first, then the reading count and the readings, and kind 3 then adds E and R - 1. Only kinds 1
// and 3 get raw blocks; any other kind stops after the readings.
inline BuiltFile BuildFile(const FilePlan& f) {
    BuiltFile out;
    Bytes& b = out.bytes;
    const Layout l = LayoutOfVersion(f.version);
    PutPrefix(b, f.version, f.kind);
    std::size_t pos = 256;
    std::int32_t groupRecords = 0;
    for (const auto& r : f.raws)
        groupRecords += static_cast<std::int32_t>(r.group.size());
    // By default E counts the group records of all blocks, and R - 1 is the block count less one
    // (-1 when there are none).
    const std::int32_t e = f.e.value_or(groupRecords);
    const std::int32_t rMinus1 = f.rMinus1.value_or(static_cast<std::int32_t>(f.raws.size()) - 1);
    if (f.kind == 1) {
        Put<std::int32_t>(b, 256, f.unfinished);
        Put<std::int32_t>(b, 260, e);
        Put<std::int32_t>(b, 264, rMinus1);
        out.rawCountsAt = 260;
        out.headerAt = 268;
        PutHeader(b, 268, l, f.header);
        // For Plan(2013.1016, 1, 6) the layout is current, so the first block starts at 268 plus
        // 1640, which is 1908.
        pos = 268 + HeaderSize(l);
    } else {
        out.headerAt = 256;
        PutHeader(b, 256, l, f.header);
        pos = 256 + HeaderSize(l);
        Put<std::int32_t>(b, pos, f.n.value_or(static_cast<std::int32_t>(f.readings.size())));
        pos += 4;
        out.readingsAt = pos;
        for (const auto& r : f.readings) {
            PutReading(b, pos, r);
            pos += 152;
        }
        if (f.kind == 3) {
            out.rawCountsAt = pos;
            Put<std::int32_t>(b, pos, e);
            Put<std::int32_t>(b, pos + 4, rMinus1);
            pos += 8;
        }
    }
    if (f.kind == 1 || f.kind == 3) {
        // Sizes that no reader accepts are laid out short: only their refusal matters.
        const std::size_t snap =
            f.header.settingsSize > 0
                ? std::min<std::size_t>(static_cast<std::size_t>(f.header.settingsSize), 8192)
                : 0;
        // Each block is a record, its group and one snapshot. In the current layout with 68-byte
        // snapshots a plain block takes 184 plus 68, or 252 bytes, and a group adds 3 times 184,
        // or 552.
        for (const auto& r : f.raws) {
            out.blockAt.push_back(pos);
            PutRaw(b, pos, r.rec, OldRecords(l));
            pos += RawSize(l);
            for (const auto& m : r.group) {
                PutRaw(b, pos, m, OldRecords(l));
                pos += RawSize(l);
            }
            PutSnapshot(b, pos, snap, r.snapshotMarker, OldSnapshot(l));
            pos += snap;
        }
    }
    // Makes the buffer at least pos long even when nothing after the header was written.
    Grow(b, pos);
    return out;
}

// ---- Old instrument files --------------------------------------------------------------

struct HobvexRecordFields {
    std::uint16_t gradeId = 1;
    std::int16_t loading = 1;
    double day = 41395.0;
    std::string time = "08:30:00";
    std::int32_t target = 0;
    std::int32_t measured = 0;
    float pressure = 0.0f;
    float d[3] = {};
};

struct HobvexPlan {
    std::string date = "20130501";
    std::string site = "OLD-SITE";
    std::string pile = "P-12";
    std::uint16_t typeCode = 0;
    float plateArea = 2.5f;
    int testPiles = 1;   // channels 1.. used as test piles
    int anchorPiles = 1; // the next channels used as anchor piles
    std::vector<HobvexRecordFields> records;
    std::optional<std::uint16_t> n;
};

// The header area is a fixed 1428 zero bytes; channel entries of 15 bytes start at 108, and
// 84-byte records follow from 1428. A record writes its floats up to byte 47 and leaves the rest
// zero.
inline Bytes BuildHobvex(const HobvexPlan& h) {
    Bytes b(1428, 0);
    PutText(b, 0, "hobvex");
    PutText(b, 46, h.date);
    PutText(b, 54, h.site);
    Put<std::uint16_t>(b, 94, h.typeCode);
    PutText(b, 96, h.pile);
    Put<float>(b, 100, h.plateArea);
    for (int c = 0; c < h.testPiles + h.anchorPiles; ++c) {
        const std::size_t entry = 108 + 15 * static_cast<std::size_t>(c);
        Put<std::int16_t>(b, entry, 1);
        PutText(b, entry + 2, "G" + std::to_string(c + 1));
        // The int16 at entry offset 11 is 1 for test piles and 0 for anchor piles.
        Put<std::int16_t>(b, entry + 11, c < h.testPiles ? 1 : 0);
    }
    Put<std::uint16_t>(b, 304, 10);
    for (std::size_t i = 0; i < 8; ++i) {
        Put<std::uint16_t>(b, 322 + 2 * i, kLoadIntervals[i]);
        Put<std::uint16_t>(b, 338 + 2 * i, kUnloadIntervals[i]);
    }
    // The stored count defaults to the records actually laid; setting n lets it disagree with
    // them.
    Put<std::uint16_t>(b, 398, h.n.value_or(static_cast<std::uint16_t>(h.records.size())));
    std::size_t pos = 1428;
    for (const auto& r : h.records) {
        Grow(b, pos + 84);
        Put<std::uint16_t>(b, pos + 0, r.gradeId);
        Put<std::int16_t>(b, pos + 2, r.loading);
        Put<double>(b, pos + 4, r.day);
        PutText(b, pos + 12, r.time);
        Put<std::int32_t>(b, pos + 24, r.target);
        Put<std::int32_t>(b, pos + 28, r.measured);
        Put<float>(b, pos + 32, r.pressure);
        for (std::size_t c = 0; c < 3; ++c)
            Put<float>(b, pos + 36 + 4 * c, r.d[c]);
        pos += 84;
    }
    return b;
}

// ---- The window side -------------------------------------------------------------------

class RecordingFrame : public NullFrame {
public:
    // Each call is logged in order, so two reads can be compared call for call.
    void ShowTable(int request, int channels) override { tables.emplace_back(request, channels); }
    void EnableMenuItem(int commandId, bool enabled) override {
        menu.emplace_back(commandId, enabled);
    }

    std::vector<std::pair<int, int>> tables;
    std::vector<std::pair<int, bool>> menu;
};

class HintView : public View {
public:
    // Keeps every hint in arrival order; the other arguments are ignored.
    void OnUpdate(View*, std::intptr_t hint, void*) override { hints.push_back(hint); }
    std::vector<std::intptr_t> hints;
};

} // namespace kpx::fixture
