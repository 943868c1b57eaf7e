// printf-style formatting into a std::string, for the texts with %s and %d fields.
#pragma once

#include <string>

namespace kpx::freshet {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kpx::freshet
