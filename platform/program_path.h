// Where the running program lies.
#pragma once

#include <string>

namespace kpx {

// The folder of the running program file, with a trailing '/'; empty when it cannot be found.
std::string ProgramFolder();

} // namespace kpx
