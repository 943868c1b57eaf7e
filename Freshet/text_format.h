// printf-style formatting into a std::string, for the texts with %s and %d fields.
#pragma once

#include <string>
#include <string_view>

namespace kpx::freshet {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text from elsewhere as it can be shown whole in a message: every control character, NUL
// included, as \xNN.
std::string EscapeControlCharacters(std::string_view text);
bool HasControlCharacter(std::string_view text);

} // namespace kpx::freshet
