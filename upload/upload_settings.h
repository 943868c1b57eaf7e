// The upload's settings in the profile: the station's address and the header-check addend,
// which the station's server must share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kpx {

class ProfileStore;

inline constexpr char kSectionUpload[] = "上传";
inline constexpr char kKeyServerHost[] = "服务器地址";
inline constexpr char kKeyHeaderCheckAddend[] = "校验加数";

// A reserved name: until the station's host is set, no test leaves for a stranger's server.
inline constexpr char kDefaultServerHost[] = "upload.station.example";
inline constexpr int kDefaultServerPort = 14006;
inline constexpr std::uint16_t kDefaultHeaderCheckAddend = 0x5A17;

struct UploadSettings {
    std::string serverHost = kDefaultServerHost;
    std::uint16_t headerCheckAddend = kDefaultHeaderCheckAddend;
};

// The stored values, or the defaults; an addend outside 0..65535 keeps the default.
UploadSettings LoadUploadSettings(const ProfileStore* profile);

// The station's address without the blanks around it (spaces, tabs, line ends, the full-width
// space), which the lookup would take as part of the name and not find.
std::string TrimmedHost(std::string_view text);

} // namespace kpx
