// The two update checks: starting the updater beside the program.
#pragma once

#include <string>
#include <vector>

namespace kpx {

class Prompt;

enum class UpdaterProgram {
    Analysis,    // ID_CHECK_ANALYSIS_UPDATE: "KPX" "14.070700"
    Acquisition, // ID_CHECK_ACQUISITION_UPDATE: "RWB" "0.0"
};

inline constexpr char kUpdaterStartErrorFormat[] = "错误代码 ： %d";

// programName, version, VersionFileAddress(), programFolder (as given, with its trailing '/').
std::vector<std::string> UpdaterArguments(UpdaterProgram which, const std::string& programFolder);

// The updater's path in the folder: "Freshet", else "freshet"; empty when neither exists.
std::string UpdaterPath(const std::string& programFolder);

enum class UpdaterStart { Started, Absent, Failed, FolderLocked };

// Starts the updater by its full path with UpdaterArguments, detached, without a shell and
// without waiting. A failed start shows "错误代码 ： %d" with the errno (no icon, the program's
// caption); Absent shows it with 2 (ENOENT), the shell's code for a missing program. A folder
// this user may not change starts nothing: an update could only fail there, so the box says
// so at once (FolderLocked).
UpdaterStart StartUpdater(UpdaterProgram which, const std::string& programFolder, Prompt& prompt);

} // namespace kpx
