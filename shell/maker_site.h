// The maker's web site: the home page and the updater's version file (a build setting).
#pragma once

#include <string>

namespace kpx {

// "https://host", without a trailing '/' (CMake's KPX_MAKER_SITE); the updater takes nothing else.
std::string MakerSite();
// The home page opened by ID_ONLINE_SUPPORT.
std::string HomePageAddress();
// MakerSite() + "/download/update.txt".
std::string VersionFileAddress();

} // namespace kpx
