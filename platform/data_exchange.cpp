// Parsing and checking of dialog fields, and the framework's refusal messages.
#include "platform/data_exchange.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/gbk_text.h"

namespace kpx {

namespace {

// Only spaces and tabs are stripped from the ends; other whitespace stays and then fails the digit
// checks.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty string is not all digits, so a lone sign or a blank text is refused.
bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// The integer of a text, within [lo, hi]; nothing when it is not one.
std::optional<long long> ScanInteger(std::string_view text, long long lo, long long hi) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only plain decimal digits after one optional sign get through, so from_chars never sees a
    // second sign, a space or a hex prefix.
    if (!AllDigits(s))
        return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // A magnitude beyond unsigned long long makes from_chars report an error, and the text is
    // refused.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative) {
        // The negative side allows one more than LLONG_MAX: magnitude 9223372036854775808 becomes
        // LLONG_MIN, which negating a long long cannot produce.
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1ULL)
            return std::nullopt;
        const long long v = magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1ULL
                                ? LLONG_MIN
                                : -static_cast<long long>(magnitude);
        // Negative results are checked against lo only, positive ones against hi only; with
        // INT_MIN to INT_MAX, "-2147483649" is refused here.
        if (v < lo)
            return std::nullopt;
        return v;
    }
    if (magnitude > static_cast<unsigned long long>(hi))
        return std::nullopt;
    return static_cast<long long>(magnitude);
}

std::optional<double> ScanNumber(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Check the decimal grammar first, so that from_chars sees nothing else.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    // Digits before and after the point both count, so "5.", ".5" and "5" pass, but "." alone does
    // not.
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    // An exponent needs at least one digit: "1e" and "1e+" are refused.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t expStart = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        if (i == expStart)
            return std::nullopt;
    }
    // Anything after the number, as in "1.5x", rejects the whole text.
    if (i != s.size())
        return std::nullopt;
    double value = 0;
    // from_chars reads the text without its sign, and the sign is applied afterwards; an overflow
    // such as "1e400" returns an error code, and any non-finite result is refused too.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string FormatG(double value, int digits) {
    char buf[64];
    // %.*g takes digits as significant digits and drops trailing zeros: FormatG(0.5, 15) gives
    // "0.5".
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}

// Each %1 becomes min and each %2 becomes max; any other % is copied unchanged.
std::string FillBounds(std::string_view pattern, const std::string& min, const std::string& max) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? min : max;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string NumberRangeMessage(double min, double max, int digits) {
    return FillBounds("请输入一个 %1 至 %2 之间的数字。", FormatG(min, digits),
                      FormatG(max, digits));
}

// A refusal carries no value, only the message to show.
template <typename T> FieldResult<T> Refused(std::string message) {
    return {std::nullopt, std::move(message)};
}

// The length of a UTF-8 sequence from its lead byte; continuation bytes and invalid leads count as
// one byte, so the walk always moves forward.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Splits utf8 into characters and calls f(character, its GBK byte count) until f says stop.
template <typename F> void ForEachCharacter(std::string_view utf8, F f) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = Utf8Length(lead);
        // A sequence cut short by the end of the text takes only the bytes that remain.
        if (i + len > utf8.size())
            len = utf8.size() - i;
        const std::string_view ch = utf8.substr(i, len);
        // ASCII counts as one byte without conversion; any other character counts as many bytes as
        // Utf8ToGbk gives for it.
        const std::size_t bytes = lead < 0x80 ? 1 : Utf8ToGbk(ch).size();
        if (!f(ch, bytes))
            return;
        i += len;
    }
}

} // namespace

std::string IntRangeMessage(long long min, long long max) {
    return FillBounds("请输入一个 %1 至 %2 之间的整数。", std::to_string(min), std::to_string(max));
}

std::string NumberRangeMessage(double min, double max) {
    return NumberRangeMessage(min, max, 15);
}

std::string TextTooLongMessage(std::size_t maxBytes) {
    // The pattern has only %1, so max is passed empty.
    return FillBounds("输入的字符请不要多于 %1 个。", std::to_string(maxBytes), {});
}

FieldResult<int> ParseIntField(std::string_view text) {
    const auto v = ScanInteger(text, INT_MIN, INT_MAX);
    if (!v)
        return Refused<int>(std::string(kMsgEnterInteger));
    return {static_cast<int>(*v), {}};
}

FieldResult<unsigned> ParseUnsignedField(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    // A leading minus is refused with the positive-integer message before scanning, so "-0" is
    // refused too.
    if (!s.empty() && s.front() == '-')
        return Refused<unsigned>(std::string(kMsgEnterPositiveInteger));
    // The untrimmed text is passed on because ScanInteger trims it itself.
    const auto v = ScanInteger(text, 0, UINT_MAX);
    if (!v)
        return Refused<unsigned>(std::string(kMsgEnterPositiveInteger));
    return {static_cast<unsigned>(*v), {}};
}

FieldResult<double> ParseDoubleField(std::string_view text) {
    const auto v = ScanNumber(text);
    if (!v)
        return Refused<double>(std::string(kMsgEnterNumber));
    return {*v, {}};
}

FieldResult<float> ParseFloatField(std::string_view text) {
    const auto v = ScanNumber(text);
    // A finite double beyond the float range, such as 1e40, is refused as no number here, unlike
    // in the ranged overload.
    if (!v || std::fabs(*v) > FLT_MAX)
        return Refused<float>(std::string(kMsgEnterNumber));
    return {static_cast<float>(*v), {}};
}

FieldResult<int> ParseIntField(std::string_view text, int min, int max) {
    FieldResult<int> r = ParseIntField(text);
    // The range check runs only on a parsed value, so a text that is no number keeps the plain
    // message.
    if (r.ok() && (*r.value < min || *r.value > max))
        return Refused<int>(IntRangeMessage(min, max));
    return r;
}

FieldResult<unsigned> ParseUnsignedField(std::string_view text, unsigned min, unsigned max) {
    FieldResult<unsigned> r = ParseUnsignedField(text);
    if (r.ok() && (*r.value < min || *r.value > max))
        return Refused<unsigned>(IntRangeMessage(min, max));
    return r;
}

FieldResult<double> ParseDoubleField(std::string_view text, double min, double max) {
    FieldResult<double> r = ParseDoubleField(text);
    if (r.ok() && (*r.value < min || *r.value > max))
        return Refused<double>(NumberRangeMessage(min, max, 15));
    return r;
}

FieldResult<float> ParseFloatField(std::string_view text, float min, float max) {
    const auto v = ScanNumber(text);
    if (!v)
        return Refused<float>(std::string(kMsgEnterNumber));
    // A number beyond a float ("1e40") is a number outside the range, not infinity and not a
    // text that is no number. The others are compared as the float they become, as the
    // bounds are ("0.1" lies within 0.1f).
    const float value = static_cast<float>(*v);
    // Example: with min 0 and max 100, "1e40" gets the range message, not the no-number message.
    if (std::fabs(*v) > FLT_MAX || value < min || value > max)
        return Refused<float>(NumberRangeMessage(min, max, 6));
    return {value, {}};
}

std::string CheckRange(long long value, long long min, long long max) {
    // An empty string means the value lies within [min, max].
    return value < min || value > max ? IntRangeMessage(min, max) : std::string();
}

std::string CheckRange(double value, double min, double max) {
    return value < min || value > max ? NumberRangeMessage(min, max, 15) : std::string();
}

std::string FormatIntField(long long value) {
    return std::to_string(value);
}

std::string FormatDoubleField(double value) {
    return FormatG(value, 15);
}

std::string FormatFloatField(float value) {
    return FormatG(value, 6);
}

std::size_t GbkByteCount(std::string_view utf8) {
    std::size_t total = 0;
    // The callback always returns true, so every character is visited.
    ForEachCharacter(utf8, [&](std::string_view, std::size_t bytes) {
        total += bytes;
        return true;
    });
    return total;
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes) {
    std::string out;
    std::size_t used = 0;
    ForEachCharacter(utf8, [&](std::string_view ch, std::size_t bytes) {
        // The walk stops at the first character that would pass the limit, so no character is
        // split: with limit 5, "ab中文" keeps "ab中" (1 + 1 + 2 bytes).
        if (used + bytes > maxBytes)
            return false;
        used += bytes;
        out += ch;
        return true;
    });
    return out;
}

std::string CheckTextLength(std::string_view utf8, std::size_t maxBytes) {
    // Length is counted in GBK bytes, not in characters or UTF-8 bytes.
    return GbkByteCount(utf8) > maxBytes ? TextTooLongMessage(maxBytes) : std::string();
}

} // namespace kpx
