// Encoding and reading of the replacement journal.
#include "Freshet/replace_journal.h"

#include <charconv>

namespace kpx::freshet {

namespace {

// Must be the first token, or ParseJournal rejects the bytes.
constexpr std::string_view kMagic = "freshet-journal-1";
constexpr std::string_view kOld = "old";
constexpr std::string_view kNew = "new";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kComplete = "complete";
constexpr std::string_view kPrefix = ".freshet-journal-";
constexpr std::size_t kRandomChars = 8;

// Every token, the last one included, is followed by a NUL, so ParseJournal finds exactly one
// separator per token.
void Put(std::string& out, std::string_view token) {
    out += token;
    out += '\0';
}

// Only a single entry of the install folder passes: no slash and no "." or "..", so folder plus
// name stays in that folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// At least one ASCII digit and nothing else, so a sign, a space or trailing text is refused.
bool Digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
    std::string out;
    Put(out, kMagic);
    for (const JournalEntry& e : entries) {
        // An empty backup marks a file that had no predecessor, so its inode is recorded instead:
        // a new "app" with inode 42 encodes as "new", "app", "42", each followed by NUL.
        if (e.backup.empty()) {
            Put(out, kNew);
            Put(out, e.name);
            Put(out, std::to_string(e.inode));
        } else {
            Put(out, kOld);
            Put(out, e.name);
            Put(out, e.backup);
        }
    }
    // Without this token, ParseJournal sees the entry list as cut short and returns none.
    Put(out, kEnd);
    return out;
}

std::string_view JournalCompleteMark() {
    // Built once as a std::string, because the mark includes its trailing NUL.
    static const std::string mark = std::string(kComplete) + '\0';
    return mark;
}

std::optional<ReplaceJournal> ParseJournal(std::string_view bytes) {
    // Takes one NUL-terminated token off the front of bytes, so after the loop bytes holds exactly
    // what follows the end token.
    auto next = [&bytes]() -> std::optional<std::string_view> {
        const std::size_t nul = bytes.find('\0');
        if (nul == std::string_view::npos)
            return std::nullopt; // cut short
        const std::string_view token = bytes.substr(0, nul);
        bytes.remove_prefix(nul + 1);
        return token;
    };
    // On empty input next() gives none, which compares unequal to kMagic and is refused.
    if (next() != kMagic)
        return std::nullopt;
    ReplaceJournal journal;
    for (;;) {
        const std::optional<std::string_view> kind = next();
        if (!kind)
            return std::nullopt;
        if (*kind == kEnd)
            break;
        // Either may be none when the bytes run out; both are checked before any dereference.
        const std::optional<std::string_view> name = next(), detail = next();
        if ((*kind != kOld && *kind != kNew) || !name || !detail || !PlainName(*name))
            return std::nullopt;
        JournalEntry e;
        e.name = *name;
        if (*kind == kOld) {
            if (!PlainName(*detail))
                return std::nullopt;
            e.backup = *detail;
        } else if (!Digits(*detail) ||
                   std::from_chars(detail->data(), detail->data() + detail->size(), e.inode).ec !=
                       std::errc()) {
            return std::nullopt;
        }
        journal.entries.push_back(std::move(e));
    }
    // A mark cut short was never made: the replacement is not complete.
    journal.complete = bytes == JournalCompleteMark();
    return journal;
}

std::string JournalFileName(long pid, const std::string& random) {
    // For pid 1234 and random "abcd1234", this gives ".freshet-journal-1234-abcd1234".
    return std::string(kPrefix) + std::to_string(pid) + "-" + random;
}

std::optional<long> JournalWriter(std::string_view file) {
    // substr stops at the end of the name, so a name shorter than the prefix simply compares
    // unequal.
    if (file.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    file.remove_prefix(kPrefix.size());
    const std::size_t dash = file.find('-');
    // At most ten digits for the process number, and exactly kRandomChars characters after the
    // dash.
    if (dash == std::string_view::npos || dash > 10 || !Digits(file.substr(0, dash)) ||
        file.size() - dash - 1 != kRandomChars)
        return std::nullopt;
    const std::string_view random = file.substr(dash + 1);
    if (random.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string_view::npos)
        return std::nullopt;
    long pid = 0;
    // The result is not checked: a value beyond long leaves pid at 0, which the next line refuses,
    // just as it refuses a written 0.
    std::from_chars(file.data(), file.data() + dash, pid);
    return pid > 0 ? std::optional(pid) : std::nullopt;
}

} // namespace kpx::freshet
