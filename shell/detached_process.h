// Starting another program detached: no shell, no wait, its exit reaped in the background.
#pragma once

#include <string>
#include <vector>

namespace kpx {

// Starts program (a full path, or with searchPath a bare name looked up in PATH) with args
// (argv[1..]); the environment is the caller's. With quiet the child's standard output and
// error go to /dev/null. Returns 0 when it runs, otherwise the errno of the failed start
// (ENOENT for a missing program).
int StartDetached(const std::string& program, const std::vector<std::string>& args,
                  bool searchPath = false, bool quiet = false);

} // namespace kpx
