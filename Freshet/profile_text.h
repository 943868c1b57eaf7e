// The local version file read with the rules of the Windows profile (INI) functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kpx::freshet {

class ProfileText {
public:
    // Bytes without a byte-order mark are GBK text; UTF-16 (either order) and UTF-8 are read as
    // such after their marks.
    static ProfileText FromBytes(std::string_view bytes);

    // The value of key in section: the first section of that name and the first such key in it,
    // both compared without regard to ASCII case; blanks around key and value trimmed, one pair of
    // enclosing double or single quotes removed, cut to maxChars UTF-16 units (never inside a
    // character). A missing section or key gives the default, cut the same way. UTF-8.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxChars) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        // The first entry of each key in lower case: a list of thousands of files is read key by
        // key.
        std::unordered_map<std::string, std::size_t> firstByKey;
    };
    std::vector<Section> m_sections;
};

// Decodes UTF-16 code units (surrogate pairs joined, lone halves as U+FFFD) into UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The longest prefix of UTF-8 text that needs at most maxUnits UTF-16 code units.
std::string CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

} // namespace kpx::freshet
