// The report's private folder for its metafiles.
#include "office/word_report_temp.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace kpx {

namespace {

// The first of the two variables that is set, non-empty and names an existing directory. A failing
// check goes into `ec` and counts as no directory.
std::string TempRoot() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        std::error_code ec;
        if (value != nullptr && *value != '\0' && std::filesystem::is_directory(value, ec)) {
            return value;
        }
    }
    return "/tmp";
}

} // namespace

ReportTempFolder::ReportTempFolder() {
    // mkdtemp replaces the trailing XXXXXX in a writable, NUL-ended buffer and makes the folder
    // for the user alone.
    std::string pattern = TempRoot() + "/kpx-report-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure `m_path` stays empty and IsValid is false.
    if (::mkdtemp(buffer.data()) != nullptr) {
        m_path = buffer.data();
    }
}

ReportTempFolder::~ReportTempFolder() {
    if (!m_path.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing in the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
}

} // namespace kpx
