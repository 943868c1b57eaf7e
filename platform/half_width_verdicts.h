// Remembered answers to "are this family's number characters half an em?", so that a start
// need not load the large Chinese faces only to measure them. Each answer is tied to an
// identity of the family's font files; a changed file gives a new identity and a new
// measurement.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kpx {

class HalfWidthVerdicts {
public:
    // One "family<TAB>identity<TAB>0|1" line per family. Lines that do not read so are
    // dropped: the answer is measured again.
    static HalfWidthVerdicts Parse(std::string_view text);
    std::string Serialize() const;

    std::optional<bool> Find(std::string_view family, std::string_view identity) const;
    // Replaces any answer for the family. Families or identities holding a tab or a line
    // break are not kept.
    void Set(std::string_view family, std::string_view identity, bool halfWidth);
    // Whether an answer was added or changed since the last call, so that the file is written
    // only then.
    bool TakeChanged() { return std::exchange(m_changed, false); }

private:
    struct Entry {
        std::string identity;
        bool halfWidth = false;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
    bool m_changed = false;
};

} // namespace kpx
