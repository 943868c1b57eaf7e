// The examination of a file before it is opened: signature, version, kind, unfinished test.
#include "record/open_check.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "record/file_messages.h"
#include "record/file_prefix.h"

namespace kpx {

namespace {
bool Refuse(Prompt& prompt, const char* message) {
    prompt.MessageBox(message, kCaptionError, MB_OK | MB_ICONERROR);
    return false;
}
} // namespace

bool CheckFileOnOpen(const std::string& path, Prompt& prompt) {
    // A folder or a device is no file to examine; it is refused as File > Open refuses it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::array<std::uint8_t, kPrefixBytes> head{};
    std::size_t got = 0;
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        got = static_cast<std::size_t>(file.gcount());
    }
    switch (JudgePrefix(ReadFilePrefix(std::span<const std::uint8_t>(head.data(), got)))) {
    case PrefixVerdict::kReadable:
    case PrefixVerdict::kOldFile:
        return true;
    case PrefixVerdict::kUnfinished:
        return prompt.MessageBox(kMsgUnfinished, kCaptionHint, MB_YESNO | MB_ICONQUESTION) == IDYES;
    case PrefixVerdict::kNewerVersion:
        return Refuse(prompt, kMsgNewerVersion);
    case PrefixVerdict::kUnknownKind:
    case PrefixVerdict::kNotATestFile:
        break;
    }
    return Refuse(prompt, kMsgUnknownType);
}

} // namespace kpx
