// The upload's settings read from the profile.
#include "upload/upload_settings.h"

#include "platform/profile.h"

namespace kpx {

// Starts from the defaults, which a null profile returns unchanged; a stored host is always
// trimmed.
UploadSettings LoadUploadSettings(const ProfileStore* profile) {
    UploadSettings s;
    if (!profile)
        return s;
    s.serverHost =
        TrimmedHost(profile->GetString(kSectionUpload, kKeyServerHost, kDefaultServerHost));
    const int addend =
        profile->GetInt(kSectionUpload, kKeyHeaderCheckAddend, kDefaultHeaderCheckAddend);
    // The check guards the cast: 70000 would wrap to 4464, so it keeps the default, as negatives
    // do.
    if (addend >= 0 && addend <= 0xFFFF)
        s.headerCheckAddend = static_cast<std::uint16_t>(addend);
    return s;
}

std::string TrimmedHost(std::string_view text) {
    // U+3000 too: an input method in full-width mode types it for a blank.
    static constexpr std::string_view kBlanks[] = {" ", "\t", "\r", "\n", "\v", "\f", "\u3000"};
    const auto cutOne = [&](bool front) {
        for (const std::string_view blank : kBlanks) {
            if (front ? text.starts_with(blank) : text.ends_with(blank)) {
                front ? text.remove_prefix(blank.size()) : text.remove_suffix(blank.size());
                return true;
            }
        }
        return false;
    };
    while (cutOne(true)) {
    }
    while (cutOne(false)) {
    }
    return std::string(text);
}

} // namespace kpx
