// A private folder for one report's curve metafiles, removed with what it holds on every
// path out of the report.
#pragma once

#include <string>

namespace kpx {

class ReportTempFolder {
public:
    // Under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; readable by the user alone.
    ReportTempFolder();
    ~ReportTempFolder();
    ReportTempFolder(const ReportTempFolder&) = delete;
    ReportTempFolder& operator=(const ReportTempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    // The folder with a trailing '/'; empty when it could not be made.
    std::string Base() const { return m_path.empty() ? std::string() : m_path + "/"; }

private:
    std::string m_path;
};

} // namespace kpx
