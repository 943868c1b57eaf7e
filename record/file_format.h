// Layout of the analysis files (kinds 2, 3), the instrument test files (kind 1) and the
// versions that tell their record layouts apart.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kpx {

inline constexpr char kSignatureMrova[] = "MROVA";
inline constexpr char kSignatureHobvex[] = "hobvex";

inline constexpr int kKindTestFile = 1;    // the instrument's raw records
inline constexpr int kKindReadings = 2;    // readings only
inline constexpr int kKindReadingsRaw = 3; // readings and raw records

// Versions are stored as doubles yyyy.mmdd; compared as integers yyyymmdd.
inline constexpr double kVersionAnalysisWritten = 2013.0917;
inline constexpr double kVersionTestWritten = 2013.1016;
inline constexpr std::int64_t kVersionLayoutA = 20130411; // and earlier
inline constexpr std::int64_t kVersionLayoutC = 20130826; // exactly; also the last old version
inline constexpr std::int64_t kVersionAnalysis = 20130917;
inline constexpr std::int64_t kVersionUpload = 20130926; // first version that can be uploaded
inline constexpr std::int64_t kVersionTest = 20131016;

// Rounded so that a version written as 2013 + 826 / 10000 still compares equal; NaN and
// infinities become a value newer than any real version.
inline std::int64_t VersionCode(double version) {
    if (!std::isfinite(version) || std::fabs(version) > 1e9)
        return INT64_MAX;
    return std::llround(version * 10000.0);
}

// Prefix of every kind.
inline constexpr std::size_t kSignatureField = 10;
inline constexpr std::size_t kOffsetVersion = 10;
inline constexpr std::size_t kOffsetKind = 18;
inline constexpr std::size_t kOffsetBody = 256; // bytes 22..255 are reserved, zero

// Kinds 2 and 3: the header at 256, then N and the readings.
inline constexpr std::size_t kOffsetAnalysisHeader = 256;
// Kind 1: the unfinished flag, E, R - 1, then the header and the raw blocks.
inline constexpr std::size_t kOffsetUnfinished = 256;
inline constexpr std::size_t kOffsetTestCounts = 260;
inline constexpr std::size_t kOffsetTestHeader = 268;

// Fields that the upload writes back into the file it was read from.
inline constexpr std::size_t kHeaderOffsetStationId = 1072;
inline constexpr std::size_t kHeaderOffsetUploaded = 1176;

inline constexpr std::size_t kGroupSize = 3; // modification records per modified raw record
inline constexpr std::int32_t kSettingsSize = 68;
// A stored snapshot size above this cannot come from any version of the format.
inline constexpr std::int32_t kMaxSettingsSize = 4096;
// Larger files are refused before they are read into memory (a long real test is a few MB).
inline constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

} // namespace kpx
