/*
 * Keeps one remembered half-width answer per family in a sorted map, tied to an identity string,
 * and reads and writes the answers as tab-separated lines. Parse goes through Set, so malformed
 * lines and unstorable names are dropped by the same rules, and afterwards it clears the changed
 * flag. Set raises that flag only for a new or differing entry, which is what TakeChanged reports.
 */
#include "platform/half_width_verdicts.h"

namespace kpx {

namespace {

// A tab or line break inside a value would split the line Serialize writes for it.
bool Storable(std::string_view s) {
    return !s.empty() && s.find_first_of("\t\r\n") == std::string_view::npos;
}

} // namespace

HalfWidthVerdicts HalfWidthVerdicts::Parse(std::string_view text) {
    HalfWidthVerdicts verdicts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t tab1 = line.find('\t');
        // Lines with fewer than two tabs are skipped. A third tab, or a trailing '\r', stays in
        // the answer and fails the 0/1 test.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            continue;
        }
        const std::string_view answer = line.substr(tab2 + 1);
        if (answer != "0" && answer != "1") {
            continue;
        }
        // A later line for the same family replaces the earlier one.
        verdicts.Set(line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), answer == "1");
    }
    // Read, not changed.
    verdicts.m_changed = false;
    return verdicts;
}

std::string HalfWidthVerdicts::Serialize() const {
    std::string text;
    for (const auto& [family, entry] : m_entries) {
        text += family;
        text += '\t';
        text += entry.identity;
        text += entry.halfWidth ? "\t1\n" : "\t0\n";
    }
    return text;
}

std::optional<bool> HalfWidthVerdicts::Find(std::string_view family,
                                            std::string_view identity) const {
    const auto it = m_entries.find(family);
    // A stored answer for a different identity counts as none, so the family is measured again.
    if (it == m_entries.end() || it->second.identity != identity) {
        return std::nullopt;
    }
    return it->second.halfWidth;
}

void HalfWidthVerdicts::Set(std::string_view family, std::string_view identity, bool halfWidth) {
    if (!Storable(family) || !Storable(identity)) {
        return;
    }
    const auto it = m_entries.find(family);
    if (it != m_entries.end() && it->second.identity == identity &&
        it->second.halfWidth == halfWidth) {
        return;
    }
    m_entries.insert_or_assign(std::string(family), Entry{std::string(identity), halfWidth});
    m_changed = true;
}

} // namespace kpx
