// What the first bytes of a file say about it, and the verdict the open check and the open
// dialog's preview both draw from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "record/file_format.h"

namespace kpx {

// Enough bytes for the signature, version, kind and the unfinished flag.
inline constexpr std::size_t kPrefixBytes = kOffsetUnfinished + 4;

struct FilePrefix {
    enum Signature { kOther, kMrova, kHobvex };
    Signature signature = kOther;
    std::int64_t version = 0;  // as VersionCode gives it
    bool versionFinite = true; // NaN and infinities are damage, not a newer program
    std::int32_t kind = 0;
    std::int32_t unfinished = 0; // the instrument's flag, kind 1 only
};

enum class PrefixVerdict {
    kReadable,
    kUnfinished,   // an instrument test not finished yet: ask before opening
    kNewerVersion, // written by a newer program
    kDamaged,      // a version no program writes
    kUnknownKind,  // "MROVA" with a kind other than 1, 2, 3
    kOldFile,      // an old instrument file ("hobvex")
    kNotATestFile,
};

// The signature is the text up to the first NUL of the first ten bytes; missing bytes read
// as zero.
FilePrefix ReadFilePrefix(std::span<const std::uint8_t> head);
PrefixVerdict JudgePrefix(const FilePrefix& prefix);

} // namespace kpx
