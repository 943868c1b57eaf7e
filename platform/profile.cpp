// The in-memory profile.
#include "platform/profile.h"

namespace kpx {

namespace {
// Find copies the names into an owned (section, key) pair and searches one of the maps; names
// match exactly, so "Main" and "main" are separate entries.
template <typename Map> auto Find(const Map& map, std::string_view section, std::string_view key) {
    return map.find({std::string(section), std::string(key)});
}
} // namespace

// Only the int map is searched, so a string stored under the same names is never converted and def
// comes back.
int MemoryProfile::GetInt(std::string_view section, std::string_view key, int def) const {
    const auto it = Find(m_ints, section, key);
    return it == m_ints.end() ? def : it->second;
}

// operator[] inserts or overwrites, so writing a pair again replaces its earlier value.
void MemoryProfile::WriteInt(std::string_view section, std::string_view key, int value) {
    m_ints[{std::string(section), std::string(key)}] = value;
}

std::string MemoryProfile::GetString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
    const auto it = Find(m_strings, section, key);
    return it == m_strings.end() ? std::string(def) : it->second;
}

void MemoryProfile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
    m_strings[{std::string(section), std::string(key)}] = std::string(value);
}

// An absent value gives nullopt, not an empty vector, so a stored empty value stays
// distinguishable from a missing one.
std::optional<std::vector<std::uint8_t>> MemoryProfile::GetBinary(std::string_view section,
                                                                  std::string_view key) const {
    const auto it = Find(m_binaries, section, key);
    if (it == m_binaries.end())
        return std::nullopt;
    return it->second;
}

void MemoryProfile::WriteBinary(std::string_view section, std::string_view key,
                                const std::vector<std::uint8_t>& value) {
    m_binaries[{std::string(section), std::string(key)}] = value;
}

// Each kind has its own map, so one pair may hold an int, a string and a binary at once; any one
// of them makes this true.
bool MemoryProfile::Has(std::string_view section, std::string_view key) const {
    return Find(m_ints, section, key) != m_ints.end() ||
           Find(m_strings, section, key) != m_strings.end() ||
           Find(m_binaries, section, key) != m_binaries.end();
}

} // namespace kpx
