// Fixed-width, NUL-terminated GBK text fields of the file records.
#include "platform/fixed_field.h"

#include <cstring>

namespace kpx {

namespace {
// Bytes 0x81 to 0xFE begin a two-byte GBK character; any other byte counts as a character of its
// own.
bool IsGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
} // namespace

std::size_t GbkPrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A lead byte at the very end of text counts as one byte, so the walk still moves on. For
        // example, "\xB0\xA1a" gives 2 with maxBytes 2 and 0 with maxBytes 1.
        const std::size_t step =
            (IsGbkLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

std::string_view FieldText(const char* field, std::size_t width) {
    const void* nul = std::memchr(field, 0, width);
    // With no NUL within the width, the whole width is text.
    const std::size_t len = nul ? static_cast<const char*>(nul) - field : width;
    return std::string_view(field, len);
}

void CopyToField(char* field, std::size_t width, std::string_view text) {
    if (width == 0)
        return;
    // One byte is kept back for the terminating NUL, so a field of width 1 only ever receives "".
    const std::size_t n = GbkPrefixLength(text, width - 1);
    // The source may overlap the field (a field copied onto itself).
    std::memmove(field, text.data(), n);
    field[n] = '\0';
}

std::string_view TrimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.substr(0, n);
}

} // namespace kpx
