// The record of a replacement in progress, kept in the install folder so that a run killed in the
// middle of it can be undone by the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kpx::freshet {

struct JournalEntry {
    std::string name;        // the file in the install folder
    std::string backup;      // the old file's second name in the folder; empty when there was none
    std::uint64_t inode = 0; // the new file's, so that only it is removed when none was there
};

struct ReplaceJournal {
    std::vector<JournalEntry> entries;
    bool complete = false; // every new file is in place; only the backups are left to drop
};

// Names are separated by NUL, which no file name can hold.
std::string EncodeJournal(const std::vector<JournalEntry>& entries);
// What is appended once the last rename is on disk.
std::string_view JournalCompleteMark();
// None for bytes that are no whole journal: one cut short was written before anything changed.
std::optional<ReplaceJournal> ParseJournal(std::string_view bytes);

// ".freshet-journal-PID-RANDOM": the writer's process number, or none for another name.
std::string JournalFileName(long pid, const std::string& random);
std::optional<long> JournalWriter(std::string_view file);

} // namespace kpx::freshet
