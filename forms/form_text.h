// Texts of the forms' fields: header fields to and from UTF-8, numbers to and from edits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kpx {

// A header text field as UTF-8: its GBK bytes up to the NUL, never past the field.
std::string FieldToUtf8(const char* field, std::size_t width);
template <std::size_t N> std::string FieldToUtf8(const char (&field)[N]) {
    return FieldToUtf8(field, N);
}

// UTF-8 text into a header field as GBK, cut on a character boundary, NUL-terminated.
void Utf8ToField(char* field, std::size_t width, std::string_view utf8);
template <std::size_t N> void Utf8ToField(char (&field)[N], std::string_view utf8) {
    Utf8ToField(field, N, utf8);
}

// "%.3f".
std::string FormatFixed3(double value);
// The shortest text that reads back as the same value ("0.1" for the float 0.1).
std::string FormatShortest(float value);
std::string FormatShortest(double value);

// Empty, or blanks (space, tab) alone.
bool IsBlankText(std::string_view text);
// The number of an edit whose member is its text: an empty (or blank) text reads 0, any other
// text must be a whole number; nothing when it is not.
std::optional<double> DecimalOfText(std::string_view text);
std::optional<int> IntegerOfText(std::string_view text);

// A radio index from a header byte; -1 (no button) for a value with no button.
inline int ChoiceOf(unsigned value, int buttons) {
    return value < static_cast<unsigned>(buttons) ? static_cast<int>(value) : -1;
}

} // namespace kpx
