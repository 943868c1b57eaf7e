// Profile (INI) reading with the Windows rules.
#include "Freshet/profile_text.h"

#include <cctype>
#include <cstdint>

#include "platform/gbk_text.h"
#include "platform/utf8_text.h"

namespace kpx::freshet {

namespace {

// Carriage returns and line feeds are not blanks here, since lines are already split at them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only a matching pair is removed: 'x' becomes x and "" an empty value, while a lone quote or a
// mixed pair stays as it is.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // A trailing odd byte has no partner and is dropped.
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unitAt(i);
        // A high half followed by a low half makes one code point: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
}

std::string CutToUtf16Units(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone sets the length; a stray continuation byte counts as one byte and
        // one unit.
        std::size_t len = 1;
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // Four-byte characters lie beyond U+FFFF and take a surrogate pair; for "a" followed by
        // such a character and maxUnits 2, the character would bring the total to 3, so only "a"
        // is kept.
        const std::size_t need = len == 4 ? 2 : 1;
        if (units + need > maxUnits)
            break;
        units += need;
        i += len;
    }
    // A last sequence cut short in the input can move i past the end, hence the clamp.
    return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

ProfileText ProfileText::FromBytes(std::string_view bytes) {
    std::string text;
    // FF FE marks little-endian UTF-16, FE FF big-endian and EF BB BF UTF-8; the mark is dropped
    // before decoding.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = Utf16ToUtf8(bytes.substr(2), false);
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        text = Utf16ToUtf8(bytes.substr(2), true);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = std::string(bytes.substr(3));
    } else {
        text = GbkToUtf8(bytes);
    }

    ProfileText profile;
    Section* current = nullptr;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = Trim(rest.substr(0, end));
        // Either \r or \n ends a line, so CRLF leaves an empty line between them, which is skipped
        // like a comment.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a closing bracket, the rest of the line is the name; a later section with
            // the same name becomes a separate section that lookups never reach.
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            profile.m_sections.push_back({std::string(name), {}, {}});
            // The pointer is taken again after every push_back, since growing the vector can move
            // the sections.
            current = &profile.m_sections.back();
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines before the first section header and lines without "=" are ignored.
        if (current == nullptr || eq == std::string_view::npos)
            continue;
        current->entries.push_back({std::string(Trim(line.substr(0, eq))),
                                    std::string(Unquote(Trim(line.substr(eq + 1))))});
        // emplace does not replace an existing key, so the first of duplicate keys wins.
        current->firstByKey.emplace(Lower(current->entries.back().key),
                                    current->entries.size() - 1);
    }
    return profile;
}

std::string ProfileText::GetString(std::string_view section, std::string_view key,
                                   std::string_view fallback, std::size_t maxChars) const {
    for (const Section& s : m_sections) {
        if (!EqualNoCase(s.name, section))
            continue;
        const auto found = s.firstByKey.find(Lower(key));
        if (found != s.firstByKey.end())
            return CutToUtf16Units(s.entries[found->second].value, maxChars);
        // Only the first section of that name is searched; a key missing there gives the default
        // even if a later section of the same name has it.
        break;
    }
    return CutToUtf16Units(fallback, maxChars);
}

} // namespace kpx::freshet
