// Replacing a file's contents whole or not at all, the way every save of the program writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace kpx {

// The system calls that replacing a file makes, so that tests can take the routes a real
// folder seldom offers.
struct FileCalls {
    int (*makeTemp)(char* pattern) = DefaultMakeTemp;
    ssize_t (*writeAt)(int fd, const void* data, std::size_t n, off_t offset) = DefaultWriteAt;
    int (*renameOver)(const char* from, const char* to) = DefaultRename;
    int (*syncFile)(int fd) = DefaultSync;

    static int DefaultMakeTemp(char* pattern);
    static ssize_t DefaultWriteAt(int fd, const void* data, std::size_t n, off_t offset);
    static int DefaultRename(const char* from, const char* to);
    static int DefaultSync(int fd);
};

// Replaces the file at path (through a link, with the file's permissions kept) by bytes,
// whole or not at all: a new file is written beside it and renamed over it. Where the folder
// may not be changed but the file may be written, the file is written in place instead, its
// previous bytes kept first in a SavedCopy: a failure puts them back, and a kill leaves them
// for RestoreInterruptedSaves. False when the file was not replaced; error then receives the
// errno of the step that failed, and keptCopy the path of the copy that still holds the
// previous bytes when even putting them back failed (empty otherwise).
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls = {}, int* error = nullptr,
                         std::string* keptCopy = nullptr);

// What a failed save adds to its message when the previous bytes could not be put back: where
// they are. Empty for an empty keptCopy.
std::string KeptCopyNote(const std::string& keptCopy);

// The temporary name pattern for path, for mkstemp: path + ".kpx-<pid>.XXXXXX". The writer
// holds an exclusive flock on it while it lives.
std::string TemporaryPattern(const std::string& path, long pid);

// Removes the temporaries that replacing path left behind when the program was killed
// midway: only our own pattern for this very path, only regular files of this user, and only
// when the process that made one is gone and nobody holds its lock. Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

// The id of the process that wrote the file named name beside a target named base, by the
// pattern of its name; 0 for a name of another pattern.
using WriterOfFile = long (*)(const std::string& name, const std::string& base);
// Removes the files beside path that writer ties to a process, under the same rule as the
// temporaries: regular files of this user, their process gone, nobody holding their lock.
int RemoveFilesOfGoneWriters(const std::string& path, WriterOfFile writer);

// A file that the process pid wrote and left: a regular file of this user, its process gone
// and nobody holding its lock.
bool IsLeftByGoneWriter(const std::string& file, long pid);

} // namespace kpx
