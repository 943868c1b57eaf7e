// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kpx::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& suffix = {}) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kpx_shell_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern + suffix;
        std::filesystem::create_directories(m_path);
        m_root = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing '/'.
    std::string Path() const { return m_path + "/"; }

private:
    std::string m_root;
    std::string m_path;
};

// Makes folder one that its user may not change for the length of a test: its mode bits for a
// user, its immutable attribute for root, whom the bits do not stop. False when neither took.
class LockedFolder {
public:
    explicit LockedFolder(const std::string& folder) : m_folder(folder) {
        m_locked = ::geteuid() != 0
                       ? ::chmod(folder.c_str(), 0555) == 0
                       : std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0;
    }
    ~LockedFolder() {
        if (::geteuid() == 0)
            std::system(("chattr -i '" + m_folder + "' 2>/dev/null").c_str());
        ::chmod(m_folder.c_str(), 0755);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool Locked() const { return m_locked; }

private:
    std::string m_folder;
    bool m_locked = false;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace kpx::test
