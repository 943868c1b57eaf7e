// A folder's names, bytes and mode bits, to show that a failed update changed nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kpx::freshet::test {

// Compared whole by the defaulted ==, so two snapshots match only if each name has the same bytes
// and the same mode bits.
struct FileState {
    std::string bytes;
    unsigned mode = 0;
    bool operator==(const FileState&) const = default;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Looks one level deep, keyed by file name; std::map orders the keys, so two snapshots compare
// equal whatever order the folder lists its entries in.
inline std::map<std::string, FileState> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, FileState> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        struct stat st;
        // lstat rather than stat, so a symbolic link is recorded as itself and not as what it
        // points to.
        lstat(e.path().c_str(), &st);
        FileState s;
        // The mask keeps permission, set-id and sticky bits and drops the type bits; the type
        // shows in bytes instead.
        s.mode = st.st_mode & 07777;
        if (S_ISREG(st.st_mode))
            s.bytes = ReadAll(e.path());
        else if (S_ISLNK(st.st_mode))
            s.bytes = "-> " + std::filesystem::read_symlink(e.path()).string();
        else
            s.bytes = "<folder>";
        out[e.path().filename().string()] = s;
    }
    return out;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
        // mkdtemp rewrites the XXXXXX in the buffer, so pattern then holds the name of the folder
        // it made.
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::string Slash() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

} // namespace kpx::freshet::test
