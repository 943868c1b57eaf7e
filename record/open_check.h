// The examination of a file before it is opened: signature, version, kind, unfinished test.
#pragma once

#include <string>

#include "platform/prompt.h"

namespace kpx {

// True when the file may be opened; a refusal shows its message (none when the path is not a
// regular file or cannot be opened at all). An unfinished instrument test is opened only on
// the user's Yes.
bool CheckFileOnOpen(const std::string& path, Prompt& prompt);

} // namespace kpx
