// The recent-file list of the File menu, kept in the profile.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace kpx {

class RecentFileList {
public:
    explicit RecentFileList(std::size_t capacity = 4) : m_capacity(capacity) {}

    // Puts the path first; the same path further down moves up, the oldest falls off.
    void Add(std::string_view path);
    void Remove(std::size_t index);
    const std::vector<std::string>& Paths() const { return m_paths; }
    std::size_t Capacity() const { return m_capacity; }

    // The menu text of entry index: its number as mnemonic, then the abbreviated path with
    // ampersands doubled ("&1 /home/u/.../pile3.KPX").
    std::string MenuText(std::size_t index) const;

    // Values "File1" .. "FileN" of the section; empty values are gaps.
    void Load(const ProfileStore& profile);
    void Save(ProfileStore& profile) const;

    static constexpr std::string_view kSection = "Recent File List";
    static constexpr std::size_t kMaxDisplayChars = 30;

private:
    std::size_t m_capacity;
    std::vector<std::string> m_paths;
};

// A path of more than maxChars characters shown as its first folder, "...", and as many of
// its last parts as fit; the bare file name when not even that fits.
std::string AbbreviatePath(std::string_view path, std::size_t maxChars);

} // namespace kpx
