// The maker's web site, fixed when the program is built.
#include "shell/maker_site.h"

#ifndef KPX_MAKER_SITE
#define KPX_MAKER_SITE "https://www.qorvane.invalid"
#endif

namespace kpx {

std::string MakerSite() {
    return KPX_MAKER_SITE;
}

std::string HomePageAddress() {
    return MakerSite() + "/";
}

std::string VersionFileAddress() {
    return MakerSite() + "/download/update.txt";
}

} // namespace kpx
