// One reading of a form's controls into its members, with the framework's checks.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kpx {

// Checked: a commit; its first refusal is told to the user. Silent: a keystroke handler's
// reading, which tells nothing. Either way a refused field keeps its member's value and the
// fields after it are still read.
//
// Every number is read with its range: finite, within what a real test has and what its
// header field holds, so that no text ("1e40", "inf") reaches a record as a value it cannot
// keep.
enum class ReadMode { Checked, Silent };

struct Refusal {
    int controlId = 0;
    std::string message;
    bool outsideRange = false; // a number, outside its range; otherwise a text that is none
};

class FieldReader {
public:
    explicit FieldReader(ReadMode mode) : m_mode(mode) {}

    ReadMode Mode() const { return m_mode; }
    // Each takes the text into the member when it is accepted and returns whether it was.
    bool Int(int id, std::string_view text, int& member, int min, int max);
    bool Float(int id, std::string_view text, float& member, float min, float max);
    // A number whose integer part alone is checked against the range.
    bool DoubleWholePart(int id, std::string_view text, double& member, int min, int max);
    // maxBytes counts GBK bytes; 0 for no limit.
    bool Text(int id, std::string_view text, std::string& member, std::size_t maxBytes);
    // A text member that must also read as a number in the range: empty (0), or a decimal
    // (or an integer).
    bool DecimalText(int id, std::string_view text, std::string& member, std::size_t maxBytes,
                     double min, double max);
    bool IntegerText(int id, std::string_view text, std::string& member, std::size_t maxBytes,
                     int min, int max);

    bool Ok() const { return m_refused.empty(); }
    bool Refused(int id) const { return m_refused.count(id) != 0; }
    bool Accepted(int id) const { return !Refused(id); }
    // The message that refused the field, empty when it was accepted.
    std::string MessageOf(int id) const;
    // Whether the field was refused as a number outside its range ("1e40", "-1"), not as a
    // text that is no number ("inf", "1.5" for an integer) or one too long.
    bool RefusedOutsideRange(int id) const;
    // The first refusal, the one a commit tells.
    const std::optional<Refusal>& First() const { return m_first; }

private:
    bool Refuse(int id, std::string message, bool outsideRange = false);

    ReadMode m_mode;
    std::map<int, Refusal> m_refused;
    std::optional<Refusal> m_first;
};

} // namespace kpx
