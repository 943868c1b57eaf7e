// The updater's four arguments: program name, current version, version-file address, install
// folder.
#pragma once

#include <string>
#include <vector>

#include "Freshet/url_parts.h"

namespace kpx::freshet {

struct FreshetArgs {
    std::string programName;    // section of the version file, name of the program file
    std::string currentVersion; // a decimal number as text
    std::string versionUrl;     // https only
    UrlParts server;            // versionUrl split
    std::string installFolder;  // absolute, ending in '/'
};

struct ArgsResult {
    bool ok = false;
    FreshetArgs args;
    std::string message; // the box to show when !ok
    unsigned boxFlags = 0;
};

// argv[0] is the program itself. The caller of the updater opens the folder argument with a
// double quote that it never closes (so that the folder may hold blanks); that quote is dropped
// here, and a missing trailing separator is added.
ArgsResult ParseFreshetArgs(const std::vector<std::string>& argv);

// True for a name that stays inside the folder it is joined to: not empty, not "." or "..",
// no '/', '\\' or control character, at most 255 bytes.
bool IsPlainFileName(const std::string& name);

} // namespace kpx::freshet
