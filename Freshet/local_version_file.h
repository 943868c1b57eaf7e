// The local copy of the version file: one private file per run, for writing, both readings and
// the deletion.
#pragma once

#include <string>
#include <string_view>

namespace kpx::freshet {

class LocalVersionFile {
public:
    // parent: where the private folder is made; empty means $XDG_RUNTIME_DIR, else $TMPDIR, else
    // /tmp.
    explicit LocalVersionFile(std::string parent = {});
    ~LocalVersionFile(); // removes the file and its folder
    LocalVersionFile(const LocalVersionFile&) = delete;
    LocalVersionFile& operator=(const LocalVersionFile&) = delete;

    // Writes the whole copy (a private folder is made on first use); false with the reason.
    bool Write(std::string_view bytes, std::string* reason);
    // The copy's bytes; false when there is none.
    bool Read(std::string* bytes) const;
    void Remove();
    // Removes the private folders, with their copies, of runs no longer alive; how many.
    int SweepStale() const;
    // "<private folder>/update.ini"; empty until the folder is made.
    const std::string& Path() const { return m_path; }

private:
    std::string ParentFolder() const;

    std::string m_parent;
    std::string m_folder;
    std::string m_path;
};

} // namespace kpx::freshet
