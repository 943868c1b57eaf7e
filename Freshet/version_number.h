// Numbers of the version file, converted as the C library does in the "C" locale.
#pragma once

#include <string>

namespace kpx::freshet {

// Leading blanks skipped, conversion stops at the first character that is no part of a number,
// 0 when none is; the decimal point is '.' whatever the user's locale says.
double VersionNumber(const std::string& text);

// True when the version file's version is greater than the current one (a NaN never is).
bool IsNewerVersion(const std::string& newest, const std::string& current);

// The number of files of the new version: decimal as strtoll reads it, below 0 counted as 0.
long long FileCountValue(const std::string& text);

} // namespace kpx::freshet
