// Reading controls into members.
#include "forms/field_reader.h"

#include <cmath>

#include "forms/form_text.h"
#include "platform/data_exchange.h"

namespace kpx {

namespace {

// Copies the parsed value only when the parse succeeded. A failed result leaves the member
// untouched, so a refused field keeps the value it had before this reading.
template <typename T> bool Take(const FieldResult<T>& result, T& member) {
    if (!result.ok())
        return false;
    member = *result.value;
    return true;
}

} // namespace

// Always returns false, so each reader can end with "return Refuse(...)". The map's emplace keeps
// the first entry stored for an id. m_first is set once, by the first refusal of the whole
// reading, whichever control it came from.
bool FieldReader::Refuse(int id, std::string message, bool outsideRange) {
    m_refused.emplace(id, Refusal{id, message, outsideRange});
    if (!m_first)
        m_first = Refusal{id, std::move(message), outsideRange};
    return false;
}

std::string FieldReader::MessageOf(int id) const {
    const auto it = m_refused.find(id);
    return it == m_refused.end() ? std::string() : it->second.message;
}

bool FieldReader::RefusedOutsideRange(int id) const {
    const auto it = m_refused.find(id);
    return it != m_refused.end() && it->second.outsideRange;
}

// The range check and the store happen together; Refuse runs only when Take fails. The second
// parse, without the range, decides the kind of refusal: "-1" against 0…2000 parses as an int, so
// it is refused as outside the range, while "1.5" fails both parses and is refused as no number.
bool FieldReader::Int(int id, std::string_view text, int& member, int min, int max) {
    const FieldResult<int> r = ParseIntField(text, min, max);
    return Take(r, member) || Refuse(id, r.message, ParseIntField(text).ok());
}

// For example, "1e40" fails the float parse but passes the double parse, so it is recorded as
// outside the range rather than as a text that is no number.
bool FieldReader::Float(int id, std::string_view text, float& member, float min, float max) {
    const FieldResult<float> r = ParseFloatField(text, min, max);
    // A number beyond a float is a number all the same.
    return Take(r, member) || Refuse(id, r.message, ParseDoubleField(text).ok());
}

// Only the integer part is compared, but the full value is stored. With 0…360, "360.7" truncates
// to 360 and is accepted as 360.7. "-0.5" truncates to -0, which is not below 0, so it is accepted
// too. A parse failure is recorded as no number, not as outside the range.
bool FieldReader::DoubleWholePart(int id, std::string_view text, double& member, int min, int max) {
    const FieldResult<double> r = ParseDoubleField(text);
    if (!r.ok())
        return Refuse(id, r.message);
    const double whole = std::trunc(*r.value);
    if (whole < min || whole > max)
        return Refuse(id, IntRangeMessage(min, max), true);
    member = *r.value;
    return true;
}

// A maxBytes of 0 skips the length check entirely; CheckTextLength's non-empty message is the
// refusal.
bool FieldReader::Text(int id, std::string_view text, std::string& member, std::size_t maxBytes) {
    if (maxBytes > 0) {
        if (std::string message = CheckTextLength(text, maxBytes); !message.empty())
            return Refuse(id, std::move(message));
    }
    member = std::string(text);
    return true;
}

// The length is checked first, through Text. When it fails, that refusal is the only one and the
// number is never checked. The member changes only after both checks pass; until then the text is
// held in "taken".
bool FieldReader::DecimalText(int id, std::string_view text, std::string& member,
                              std::size_t maxBytes, double min, double max) {
    std::string taken;
    if (!Text(id, text, taken, maxBytes))
        return false;
    // An empty text stands for 0, as DecimalOfText reads it.
    const bool blank = IsBlankText(text);
    const std::string message =
        blank ? CheckRange(0.0, min, max) : ParseDoubleField(text, min, max).message;
    if (!message.empty())
        return Refuse(id, message, blank || ParseDoubleField(text).ok());
    member = std::move(taken);
    return true;
}

// The same two steps as DecimalText, with an integer parse, so a text such as "1.5" is refused as
// no number.
bool FieldReader::IntegerText(int id, std::string_view text, std::string& member,
                              std::size_t maxBytes, int min, int max) {
    std::string taken;
    if (!Text(id, text, taken, maxBytes))
        return false;
    const bool blank = IsBlankText(text);
    const std::string message =
        blank ? CheckRange(0LL, min, max) : ParseIntField(text, min, max).message;
    if (!message.empty())
        return Refuse(id, message, blank || ParseIntField(text).ok());
    member = std::move(taken);
    return true;
}

} // namespace kpx
