// The recent-file list: order, menu texts and persistence.
#include "platform/recent_file_list.h"

#include <algorithm>

namespace kpx {

namespace {

// Counts every byte that is not a continuation byte (10xxxxxx), i.e. code points of valid UTF-8:
// "é" is 2 bytes and 1 character.
std::size_t CharCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Indexes are 0-based; the profile keys start at "File1".
std::string KeyOf(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

} // namespace

// Empty paths are ignored, and a capacity of 0 keeps nothing. Paths compare as exact strings.
void RecentFileList::Add(std::string_view path) {
    if (path.empty() || m_capacity == 0)
        return;
    const auto it = std::find(m_paths.begin(), m_paths.end(), path);
    if (it != m_paths.end())
        m_paths.erase(it);
    m_paths.insert(m_paths.begin(), std::string(path));
    // The list can exceed capacity by only one here, so this drops the oldest entry.
    if (m_paths.size() > m_capacity)
        m_paths.resize(m_capacity);
}

// Out-of-range indexes are ignored.
void RecentFileList::Remove(std::size_t index) {
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string RecentFileList::MenuText(std::size_t index) const {
    if (index >= m_paths.size())
        return {};
    // The mnemonic is the last digit of the number: "&1" .. "&9", "1&0".
    std::string number = std::to_string(index + 1);
    number.insert(number.size() - 1, "&");
    std::string shown;
    // A literal '&' is doubled so the menu does not take it as a mnemonic: "a&b" becomes "a&&b".
    for (char c : AbbreviatePath(m_paths[index], kMaxDisplayChars)) {
        if (c == '&')
            shown += '&';
        shown += c;
    }
    return number + " " + shown;
}

// Reads up to capacity slots in order. Empty slots and repeated paths are skipped, so later
// entries close the gaps.
void RecentFileList::Load(const ProfileStore& profile) {
    m_paths.clear();
    for (std::size_t i = 0; i < m_capacity; ++i) {
        std::string path = profile.GetString(kSection, KeyOf(i), "");
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

// Writes every slot, including empty strings for unused ones, so stale paths from a longer list
// are overwritten.
void RecentFileList::Save(ProfileStore& profile) const {
    for (std::size_t i = 0; i < m_capacity; ++i)
        profile.WriteString(kSection, KeyOf(i), i < m_paths.size() ? m_paths[i] : "");
}

// Short paths, and long paths without a slash, are returned unchanged.
std::string AbbreviatePath(std::string_view path, std::size_t maxChars) {
    if (CharCount(path) <= maxChars)
        return std::string(path);
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos)
        return std::string(path);
    const std::string_view name = path.substr(lastSlash + 1);
    // The first folder: up to the second slash of an absolute path, the first of another.
    const std::size_t firstEnd = path.find('/', path.front() == '/' ? 1 : 0);
    const std::string_view head = path.substr(0, firstEnd);
    std::string_view tail = path.substr(lastSlash); // "/name"
    std::string best;
    // The 4 counts "/...". With maxChars 30 the example starts with 5 + 4 + 10 ("/pile3.KPX") =
    // 19, which fits.
    if (firstEnd < lastSlash && CharCount(head) + 4 + CharCount(tail) <= maxChars) {
        // Take in further parts from the end while they fit.
        std::size_t start = lastSlash;
        // Grows the tail one folder at a time but never into the head. In the example
        // "/site/pile3.KPX" gives 24 and fits; "/projects/site/pile3.KPX" gives 33 and stops the
        // loop. The result is "/home/.../site/pile3.KPX".
        while (start > firstEnd) {
            const std::size_t prev = path.rfind('/', start - 1);
            if (prev == std::string_view::npos || prev <= firstEnd)
                break;
            const std::string_view longer = path.substr(prev);
            if (CharCount(head) + 4 + CharCount(longer) > maxChars)
                break;
            tail = longer;
            start = prev;
        }
        best = std::string(head) + "/..." + std::string(tail);
    }
    return best.empty() ? std::string(name) : best;
}

} // namespace kpx
