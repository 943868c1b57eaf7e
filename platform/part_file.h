// A file written beside its target under a name of the writing process, and renamed into place
// only when whole: what is left of it when the writer is stopped goes.
#pragma once

#include <string>

namespace kpx {

// "<folder>/.<name>.<pid>.part" for the target "<folder>/<name>".
std::string PartFilePath(const std::string& target, long pid);

// Removes the part files of this target that a writer killed outright left: only this
// pattern, only regular files of this user, only when their process is gone. How many went.
int RemoveStalePartFiles(const std::string& target);

// While it lives, a signal that would end the process (TERM, INT, HUP, QUIT, where they end
// it) removes the part file first, then ends the process as it would have. One at a time.
class PartFileOnSignal {
public:
    explicit PartFileOnSignal(const std::string& part);
    ~PartFileOnSignal();
    PartFileOnSignal(const PartFileOnSignal&) = delete;
    PartFileOnSignal& operator=(const PartFileOnSignal&) = delete;
};

} // namespace kpx
