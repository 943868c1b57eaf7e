// Reading of the updater's arguments.
#include "Freshet/freshet_args.h"

#include "Freshet/freshet_texts.h"
#include "Freshet/text_format.h"
#include "platform/program_path.h"
#include "platform/prompt.h"

namespace kpx::freshet {

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

ArgsResult ParseFreshetArgs(const std::vector<std::string>& argv) {
    ArgsResult result;
    result.boxFlags = MB_ICONERROR;
    if (argv.size() < 5) {
        result.message = kUsageText;
        return result;
    }
    FreshetArgs& a = result.args;
    a.programName = argv[1];
    a.currentVersion = argv[2];
    a.versionUrl = argv[3];
    a.installFolder = argv[4];
    if (!a.installFolder.empty() && a.installFolder.front() == '"')
        a.installFolder.erase(0, 1);
    // A closing quote, were the caller to add one, is no part of a folder name either.
    if (!a.installFolder.empty() && a.installFolder.back() == '"')
        a.installFolder.pop_back();

    const auto server = SplitUrl(a.versionUrl);
    if (!server) {
        result.message = kNotHttpsText;
        return result;
    }
    // Over plain HTTP anyone on the way could hand over another program.
    if (!server->Secure()) {
        result.message = FormatText(kPlainHttpFormat, a.versionUrl.c_str());
        return result;
    }
    a.server = *server;
    if (!IsPlainFileName(a.programName)) {
        result.message = FormatText(kBadProgramNameFormat, a.programName.c_str());
        return result;
    }
    if (a.installFolder.empty() || a.installFolder.front() != '/') {
        result.message = FormatText(kRelativeFolderFormat, a.installFolder.c_str());
        return result;
    }
    if (a.installFolder.back() != '/')
        a.installFolder += '/';
    // Nothing is fetched for a folder whose files this user may not replace.
    if (FolderRefusesChanges(a.installFolder)) {
        result.message = UpdateNeedsFolderRightsText(a.installFolder);
        return result;
    }
    result.ok = true;
    result.message.clear();
    result.boxFlags = 0;
    return result;
}

} // namespace kpx::freshet
