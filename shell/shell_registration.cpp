// Writing the desktop entry, its icon and the MIME package of the two file types.
#include "shell/shell_registration.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/replace_file.h"
#include "shell/detached_process.h"

namespace kpx {

namespace {

// Creates the path one folder at a time, each prefix that ends before a '/' and then the whole
// path. For "/a/b" it makes "/a", then "/a/b". The search starts one past the last '/', so the
// prefix is never just "/". An existing folder only gives EEXIST, which is accepted. EEXIST also
// comes from a plain file of that name, so the final stat checks that the path really is a folder.
bool MakeFolders(const std::string& path) {
    std::string part;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        part = path.substr(0, pos);
        if (part.empty())
            continue;
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An unreadable or missing file gives nullopt, which compares unequal to every text, the empty one
// included, so WriteIfChanged then writes it.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Same: the file already held exactly the text. Written: it was replaced. Failed: the folder or
// the write failed.
enum class Write { Same, Written, Failed };

// Compares before writing, so an unchanged file is left untouched and is not reported as a change
// that would rerun the database tools.
Write WriteIfChanged(const std::string& folder, const std::string& name, const std::string& text) {
    if (!MakeFolders(folder))
        return Write::Failed;
    const std::string path = folder + "/" + name;
    if (ReadWhole(path) == text)
        return Write::Same;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return ReplaceFileContents(path, {bytes, text.size()}) ? Write::Written : Write::Failed;
}

// With kIconSide 128 this is dataHome + "/icons/hicolor/128x128/apps".
std::string IconFolder(const std::string& dataHome) {
    return dataHome + "/icons/hicolor/" + std::to_string(kIconSide) + "x" +
           std::to_string(kIconSide) + "/apps";
}

// Each tool gets the folder that registration writes into. StartDetached's result is ignored here,
// so a missing tool does not change what registration returns.
void UpdateDatabases(const std::string& dataHome) {
    StartDetached("update-mime-database", {dataHome + "/mime"}, true, true);
    StartDetached("update-desktop-database", {dataHome + "/applications"}, true, true);
}

} // namespace

// A relative value is skipped: XDG_DATA_HOME="share" falls back to $HOME/.local/share. The empty
// result makes both registration functions fail at once.
std::string XdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

// Trace for the path /a$b%: the first pass gives "/a\$b%%" inside quotes, and the second doubles
// the backslash, giving "/a\\$b%%" inside quotes.
std::string DesktopExecArgument(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        // The '%' is doubled after being copied, so a '%' in the path cannot be read as a field
        // code such as %f.
        if (c == '%')
            quoted += '%';
    }
    quoted += '"';
    // The Exec value is a string value too: each backslash is written twice.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

// The byte is tested as unsigned, so UTF-8 bytes of 0x80 and above pass and only ASCII control
// bytes reject the path. The empty result is what RegisterShellFileTypes treats as failure.
std::string DesktopEntryText(std::string_view programPath) {
    for (const char c : programPath) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
    }
    const std::string exec = DesktopExecArgument(programPath);
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.4\n";
    text += "Name=QZ静载测试分析系统\n";
    text += "Comment=单桩静载试验的数据表、曲线与报告\n";
    text += "Exec=" + exec + " %f\n";
    text += std::string("Icon=") + kIconName + "\n";
    text += "Terminal=false\n";
    text += "Categories=Science;Engineering;\n";
    // Both types are listed, each ending in ';', matching the two types declared in
    // MimePackageText.
    text += std::string("MimeType=") + kAnalysisMimeType + ";" + kTestFileMimeType + ";\n";
    text += "Actions=print;\n";
    text += "\n";
    text += "[Desktop Action print]\n";
    text += "Name=打印\n";
    text += "Exec=" + exec + " /p %f\n";
    return text;
}

std::string MimePackageText() {
    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += std::string("  <mime-type type=\"") + kAnalysisMimeType + "\">\n";
    text += "    <comment>QZ静载测试分析文件</comment>\n";
    text += "    <glob pattern=\"*.kpx\"/>\n";
    text += "  </mime-type>\n";
    text += std::string("  <mime-type type=\"") + kTestFileMimeType + "\">\n";
    text += "    <comment>QZ静载测试文件</comment>\n";
    text += "    <glob pattern=\"*.rwb\"/>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

std::string IconFilePath(const std::string& dataHome) {
    return IconFolder(dataHome) + "/" + kIconName + ".png";
}

// The entry is built before anything is written, so a path with a control character fails with no
// file touched. Then the icon, the MIME package and the desktop entry are written in that order.
// Each is attempted even when an earlier one failed.
Registration RegisterShellFileTypes(std::string_view programPath, const std::string& dataHome,
                                    bool runTools, std::string_view iconPng) {
    const std::string entry = DesktopEntryText(programPath);
    if (dataHome.empty() || dataHome.front() != '/' || entry.empty())
        return Registration::Failed;
    // No icon bytes count as Same: nothing is written and nothing fails.
    const Write icon = iconPng.empty()
                           ? Write::Same
                           : WriteIfChanged(IconFolder(dataHome), std::string(kIconName) + ".png",
                                            std::string(iconPng));
    const Write mime =
        WriteIfChanged(dataHome + "/mime/packages", kMimePackageName, MimePackageText());
    const Write desktop = WriteIfChanged(dataHome + "/applications", kDesktopFileName, entry);
    // Only the MIME package and the desktop entry decide whether the database tools run. A changed
    // icon alone makes the result Written but starts no tool.
    const bool changed = mime == Write::Written || desktop == Write::Written;
    // The tools run even when another write failed, as long as one of these two files changed.
    if (changed && runTools)
        UpdateDatabases(dataHome);
    if (mime == Write::Failed || desktop == Write::Failed || icon == Write::Failed)
        return Registration::Failed;
    if (icon == Write::Written)
        return Registration::Written;
    return changed ? Registration::Written : Registration::Unchanged;
}

// All three files are tried even after one fails. ENOENT means the file was already gone and is
// not a failure.
bool UnregisterShellFileTypes(const std::string& dataHome, bool runTools) {
    if (dataHome.empty() || dataHome.front() != '/')
        return false;
    bool ok = true;
    bool removed = false;
    for (const std::string& path :
         {dataHome + "/mime/packages/" + kMimePackageName,
          dataHome + "/applications/" + kDesktopFileName, IconFilePath(dataHome)}) {
        if (unlink(path.c_str()) == 0)
            removed = true;
        else if (errno != ENOENT)
            ok = false;
    }
    // Unlike registration, removing only the icon also starts the database tools.
    if (removed && runTools)
        UpdateDatabases(dataHome);
    return ok;
}

} // namespace kpx
