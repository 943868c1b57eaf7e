// Locale-independent number conversion of the version file's values.
#include "Freshet/version_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace kpx::freshet {

namespace {

locale_t CLocale() {
    // Created on the first call and reused by both conversions after that.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

double VersionNumber(const std::string& text) {
    // The end pointer is ignored, so trailing text does not count: "2.5beta" reads 2.5.
    return strtod_l(text.c_str(), nullptr, CLocale());
}

bool IsNewerVersion(const std::string& newest, const std::string& current) {
    return VersionNumber(newest) > VersionNumber(current);
}

long long FileCountValue(const std::string& text) {
    const long long n = strtoll_l(text.c_str(), nullptr, 10, CLocale());
    // Base 10. A negative count such as "-3" gives 0.
    return n < 0 ? 0 : n;
}

} // namespace kpx::freshet
