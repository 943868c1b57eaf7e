// The upload's settings read from the profile.
#include "upload/upload_settings.h"

#include "platform/profile.h"

namespace kpx {

UploadSettings LoadUploadSettings(const ProfileStore* profile) {
    UploadSettings s;
    if (!profile)
        return s;
    s.serverHost = profile->GetString(kSectionUpload, kKeyServerHost, kDefaultServerHost);
    const int addend =
        profile->GetInt(kSectionUpload, kKeyHeaderCheckAddend, kDefaultHeaderCheckAddend);
    if (addend >= 0 && addend <= 0xFFFF)
        s.headerCheckAddend = static_cast<std::uint16_t>(addend);
    return s;
}

} // namespace kpx
