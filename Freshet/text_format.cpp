// printf-style formatting into a std::string.
#include "Freshet/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace kpx::freshet {

// Returns an empty string when the formatted text is empty or when vsnprintf reports an error
// (negative size).
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the measuring pass runs on a copy and args
    // stays unread for the writing pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        // Room for the NUL that vsnprintf always writes. For "%d" with 42: size 2, buffer 3, then
        // resized back to "42".
        out.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(size));
    }
    va_end(args);
    return out;
}

namespace {

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!IsControl(c)) {
            out += c;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += "\\x";
        // High nibble, then low: 27 gives kHex[1] and kHex[11], so "\x1b".
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (IsControl(c))
            return true;
    }
    return false;
}

} // namespace kpx::freshet
