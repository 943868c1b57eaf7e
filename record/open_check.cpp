// The examination of a file before it is opened: signature, version, kind, unfinished test.
#include "record/open_check.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/byte_cursor.h"
#include "record/file_format.h"
#include "record/file_messages.h"
#include "record/loaded_test.h"

namespace kpx {

namespace {
bool Refuse(Prompt& prompt, const char* message) {
    prompt.MessageBox(message, kCaptionError, MB_OK | MB_ICONERROR);
    return false;
}
} // namespace

bool CheckFileOnOpen(const std::string& path, Prompt& prompt) {
    std::array<std::uint8_t, kOffsetUnfinished + 4> head{};
    std::size_t got = 0;
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        got = static_cast<std::size_t>(file.gcount());
    }
    const std::span<const std::uint8_t> bytes(head.data(), got);
    const std::string signature = LeadingText(bytes, kSignatureField);

    if (signature.find(kSignatureMrova) != std::string::npos) {
        ByteCursor in(bytes);
        double version = 0;
        std::int32_t kind = 0;
        in.Seek(kOffsetVersion);
        in.Read(version);
        in.Read(kind);
        const std::int64_t code = VersionCode(version);
        if (kind == kKindTestFile) {
            if (code > kVersionTest)
                return Refuse(prompt, kMsgNewerVersion);
            std::int32_t unfinished = 0;
            in.Seek(kOffsetUnfinished);
            in.Read(unfinished);
            if (unfinished == 1)
                return prompt.MessageBox(kMsgUnfinished, kCaptionHint,
                                         MB_YESNO | MB_ICONQUESTION) == IDYES;
            return true;
        }
        if (kind == kKindReadings || kind == kKindReadingsRaw) {
            if (code > kVersionAnalysis)
                return Refuse(prompt, kMsgNewerVersion);
            return true;
        }
        return Refuse(prompt, kMsgUnknownType);
    }
    if (signature.find(kSignatureHobvex) != std::string::npos)
        return true;
    return Refuse(prompt, kMsgUnknownType);
}

} // namespace kpx
