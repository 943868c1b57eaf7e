// printf into a std::string, whatever the length of the text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kpx {

// The text printf would write for format and args, never cut: a text longer than the stack
// buffer is formatted a second time at its full length. Numbers follow the C library's current
// locale, as printf's do.
template <typename... Args> std::string StringPrintf(const char* format, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0) {
        return std::string();
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(n));
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace kpx
