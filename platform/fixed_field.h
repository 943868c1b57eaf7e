// Fixed-width, NUL-terminated GBK text fields of the file records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kpx {

// Length of the longest prefix of text that fits in maxBytes without splitting a GBK
// double-byte character.
std::size_t GbkPrefixLength(std::string_view text, std::size_t maxBytes);

// The text of a field: its bytes up to the first NUL, never past the field's width.
std::string_view FieldText(const char* field, std::size_t width);

// Copies GBK text into a field of the given width: cut to width - 1 bytes on a character
// boundary, NUL-terminated; the rest of the field is left as it was.
void CopyToField(char* field, std::size_t width, std::string_view text);

template <std::size_t N> std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

template <std::size_t N> void CopyToField(char (&field)[N], std::string_view text) {
    CopyToField(field, N, text);
}

// Copies one field into another of any width with the same cutting rule.
template <std::size_t N, std::size_t M> void CopyField(char (&to)[N], const char (&from)[M]) {
    CopyToField(to, N, FieldText(from, M));
}

// Text with trailing spaces removed.
std::string_view TrimRight(std::string_view text);

} // namespace kpx
