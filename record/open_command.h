// File > Open's decision on the file its dialog returned, by the status the preview left.
#pragma once

#include <functional>
#include <string>

#include "platform/prompt.h"
#include "record/file_messages.h"
#include "record/file_preview.h"
#include "record/globals.h"

namespace kpx {

inline constexpr char kMsgCannotOpenFile[] = "无法打开该文件 ！";

// Opens path through openDocument (the framework's open of the one document) without the
// document's header check, which the dialog's preview has done already; refuses it, or asks
// first, as the status says. Every box has the program's name as caption. Returns what
// openDocument returned, false when nothing was opened.
inline bool OpenPreviewedFile(int status, const std::string& path, Prompt& prompt,
                              const std::function<bool(const std::string&)>& openDocument) {
    switch (status) {
    case kPreviewOpenDirectly:
    case kPreviewReadable:
        break;
    case kPreviewUnfinished:
        if (prompt.MessageBox(kMsgUnfinished, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        break;
    case kPreviewNewerVersion:
        prompt.MessageBox(kMsgNewerVersion, {}, MB_OK | MB_ICONERROR);
        return false;
    case kPreviewUnknownKind:
        prompt.MessageBox(kMsgUnknownType, {}, MB_OK | MB_ICONERROR);
        return false;
    default:
        prompt.MessageBox(kMsgCannotOpenFile, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    // Only this one open skips the check; a failing open must not leave it off for the next.
    struct CheckOff {
        CheckOff() { g_bCheckHeaderOnOpen = 0; }
        ~CheckOff() { g_bCheckHeaderOnOpen = 1; }
    } checkOff;
    return openDocument(path);
}

} // namespace kpx
