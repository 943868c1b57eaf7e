// Starting the updater for the analysis or the acquisition program.
#include "shell/updater_start.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

#include "platform/program_path.h"
#include "platform/prompt.h"
#include "shell/detached_process.h"
#include "shell/maker_site.h"

namespace kpx {

namespace {

constexpr double kAnalysisVersion = 14.0707;

// "%f" of the version in the C locale: a desktop locale would write "14,070700".
std::string VersionText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

std::vector<std::string> UpdaterArguments(UpdaterProgram which, const std::string& programFolder) {
    if (which == UpdaterProgram::Analysis)
        return {"KPX", VersionText(kAnalysisVersion), VersionFileAddress(), programFolder};
    return {"RWB", "0.0", VersionFileAddress(), programFolder};
}

std::string UpdaterPath(const std::string& programFolder) {
    // An unknown folder must not turn into the working folder.
    if (programFolder.empty() || programFolder.front() != '/')
        return {};
    for (const char* name : {"Freshet", "freshet"}) {
        std::string path = programFolder + name;
        if (Exists(path))
            return path;
    }
    return {};
}

namespace {

void ShowStartError(int error, Prompt& prompt) {
    char text[64];
    std::snprintf(text, sizeof text, kUpdaterStartErrorFormat, error);
    prompt.MessageBox(text, "", MB_OK);
}

} // namespace

UpdaterStart StartUpdater(UpdaterProgram which, const std::string& programFolder, Prompt& prompt) {
    // By full path: the search for programs would find whatever "Freshet" lies on PATH.
    const std::string path = UpdaterPath(programFolder);
    if (path.empty()) {
        // The shell's code for a program it cannot find is 2, as ENOENT is.
        ShowStartError(ENOENT, prompt);
        return UpdaterStart::Absent;
    }
    if (FolderRefusesChanges(programFolder)) {
        prompt.MessageBox(UpdateNeedsFolderRightsText(programFolder), "", MB_OK | MB_ICONERROR);
        return UpdaterStart::FolderLocked;
    }
    const int error = StartDetached(path, UpdaterArguments(which, programFolder));
    if (error == 0)
        return UpdaterStart::Started;
    ShowStartError(error, prompt);
    return UpdaterStart::Failed;
}

} // namespace kpx
