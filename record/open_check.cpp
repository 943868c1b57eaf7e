// The examination of a file before it is opened: signature, version, kind, unfinished test.
#include "record/open_check.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // O_NONBLOCK: a FIFO must not hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    std::array<std::uint8_t, kPrefixBytes> head{};
    std::size_t got = 0;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (regular && got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!regular)
        return false;
    switch (JudgePrefix(ReadFilePrefix(std::span<const std::uint8_t>(head.data(), got)))) {
    case PrefixVerdict::kReadable:
    case PrefixVerdict::kOldFile:
        return true;
    case PrefixVerdict::kUnfinished:
        return prompt.MessageBox(kMsgUnfinished, kCaptionHint, MB_YESNO | MB_ICONQUESTION) == IDYES;
    case PrefixVerdict::kNewerVersion:
        return Refuse(prompt, kMsgNewerVersion);
    case PrefixVerdict::kDamaged:
        return Refuse(prompt, kMsgDamaged);
    case PrefixVerdict::kUnknownKind:
    case PrefixVerdict::kNotATestFile:
        break;
    }
    return Refuse(prompt, kMsgUnknownType);
}

} // namespace kpx
