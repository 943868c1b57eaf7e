// Texts of the forms' fields.
#include "forms/form_text.h"

#include <charconv>
#include <cstdio>

#include "platform/data_exchange.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"

namespace kpx {

namespace {

// std::to_chars with no format gives the shortest text that reads back to the same value. A
// conversion error yields an empty string instead of a partial one.
template <typename T> std::string Shortest(T value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}

} // namespace

bool IsBlankText(std::string_view text) {
    // An empty text has no non-blank character either, so it counts as blank.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string FieldToUtf8(const char* field, std::size_t width) {
    return GbkToUtf8(FieldText(field, width));
}

void Utf8ToField(char* field, std::size_t width, std::string_view utf8) {
    CopyToField(field, width, Utf8ToGbk(utf8));
}

std::string FormatFixed3(double value) {
    // The buffer is sized so that the fixed text of any finite double fits without truncation: the
    // integer part of the largest double runs to 309 digits, plus a sign and ".000".
    char buf[384];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    return buf;
}

std::string FormatShortest(float value) {
    return Shortest(value);
}

std::string FormatShortest(double value) {
    return Shortest(value);
}

// A blank text stands for 0. Any other text gives the parsed value, or nothing when it does not
// parse.
std::optional<double> DecimalOfText(std::string_view text) {
    if (IsBlankText(text))
        return 0.0;
    return ParseDoubleField(text).value;
}

std::optional<int> IntegerOfText(std::string_view text) {
    if (IsBlankText(text))
        return 0;
    return ParseIntField(text).value;
}

} // namespace kpx
