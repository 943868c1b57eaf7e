// What the first bytes of a file say about it.
#include "record/file_prefix.h"

#include <cmath>

#include "platform/byte_cursor.h"
#include "record/loaded_test.h"

namespace kpx {

FilePrefix ReadFilePrefix(std::span<const std::uint8_t> head) {
    FilePrefix p;
    const std::string signature = LeadingText(head, kSignatureField);
    // A substring search, so "MROVA" anywhere before the first NUL counts; it is tested first, so
    // a text holding both names is kMrova.
    if (signature.find(kSignatureMrova) != std::string::npos)
        p.signature = FilePrefix::kMrova;
    else if (signature.find(kSignatureHobvex) != std::string::npos)
        p.signature = FilePrefix::kHobvex;
    ByteCursor in(head);
    double version = 0;
    in.Seek(kOffsetVersion);
    in.Read(version);
    in.Read(p.kind);
    // VersionCode turns NaN and infinities into INT64_MAX; versionFinite keeps them apart from a
    // newer version.
    p.version = VersionCode(version);
    p.versionFinite = std::isfinite(version);
    // Read for every kind, but JudgePrefix uses it only for kind 1.
    in.Seek(kOffsetUnfinished);
    in.Read(p.unfinished);
    return p;
}

PrefixVerdict JudgePrefix(const FilePrefix& p) {
    if (p.signature == FilePrefix::kHobvex)
        return PrefixVerdict::kOldFile;
    if (p.signature != FilePrefix::kMrova)
        return PrefixVerdict::kNotATestFile;
    const bool known =
        p.kind == kKindTestFile || p.kind == kKindReadings || p.kind == kKindReadingsRaw;
    // Checked before any version test, so a non-finite version is damage; with an unknown kind it
    // falls through to kUnknownKind.
    if (known && !p.versionFinite)
        return PrefixVerdict::kDamaged;
    if (p.kind == kKindTestFile) {
        // 2013.1016 gives 20131016, equal to kVersionTest and readable; 2013.1017 is newer.
        if (p.version > kVersionTest)
            return PrefixVerdict::kNewerVersion;
        // Only a flag of exactly 1 is unfinished.
        return p.unfinished == 1 ? PrefixVerdict::kUnfinished : PrefixVerdict::kReadable;
    }
    if (p.kind == kKindReadings || p.kind == kKindReadingsRaw)
        return p.version > kVersionAnalysis ? PrefixVerdict::kNewerVersion
                                            : PrefixVerdict::kReadable;
    return PrefixVerdict::kUnknownKind;
}

} // namespace kpx
