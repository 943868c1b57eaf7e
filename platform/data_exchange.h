// Dialog data exchange without widgets: field texts parsed and checked, the framework's messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kpx {

// The messages of refused fields, shown in an MB_OK | MB_ICONEXCLAMATION box.
inline constexpr std::string_view kMsgEnterInteger = "请输入一个整数。";
inline constexpr std::string_view kMsgEnterPositiveInteger = "请输入一个正整数。";
inline constexpr std::string_view kMsgEnterNumber = "请输入一个数字。";

// "请输入一个 %1 至 %2 之间的整数。" and its siblings with the bounds filled in.
std::string IntRangeMessage(long long min, long long max);
std::string NumberRangeMessage(double min, double max);
// "输入的字符请不要多于 %1 个。"
std::string TextTooLongMessage(std::size_t maxBytes);

// A field's value, or the message that refuses its text.
template <typename T> struct FieldResult {
    std::optional<T> value;
    std::string message;
    bool ok() const { return value.has_value(); }
};

// Field texts: blanks (space, tab) around the number are allowed; anything else that is not
// part of the number refuses the text, as does an empty text or a value the type cannot hold.
FieldResult<int> ParseIntField(std::string_view text);
FieldResult<unsigned> ParseUnsignedField(std::string_view text);
// Decimal notation with optional fraction and exponent; no hexadecimal, infinity or NaN.
FieldResult<double> ParseDoubleField(std::string_view text);
FieldResult<float> ParseFloatField(std::string_view text);

// The same with an inclusive range: a text that is no number gets the message above, a
// number outside the range the range message; for a float the range is checked on the
// number as read, so that one beyond a float ("1e40") gets the range message too.
FieldResult<int> ParseIntField(std::string_view text, int min, int max);
FieldResult<unsigned> ParseUnsignedField(std::string_view text, unsigned min, unsigned max);
FieldResult<double> ParseDoubleField(std::string_view text, double min, double max);
FieldResult<float> ParseFloatField(std::string_view text, float min, float max);

// Range checks of a value already taken; the message, or empty when it lies inside.
std::string CheckRange(long long value, long long min, long long max);
std::string CheckRange(double value, double min, double max);

// How members are written into their fields.
std::string FormatIntField(long long value);
std::string FormatDoubleField(double value); // 15 significant digits, "%g" style
std::string FormatFloatField(float value);   // 6 significant digits

// Text limits count GBK bytes (a Chinese character is 2, ASCII 1); a character that GBK
// cannot hold counts as the 1-byte '?' it would be stored as.
std::size_t GbkByteCount(std::string_view utf8);
// The longest prefix of utf8 whose GBK bytes fit in maxBytes; never cuts a character.
std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes);
// The message when the text holds more than maxBytes, else empty.
std::string CheckTextLength(std::string_view utf8, std::size_t maxBytes);

} // namespace kpx
