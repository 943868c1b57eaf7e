// Runs a command-line tool of the build as a shell would, for the tests of its output.
#pragma once

#include <filesystem>
#include <string>

namespace kpx::test {

struct ProgramRun {
    int status = -1; // the exit code; -1 when it did not start or did not exit
    std::string out;
    std::string err;
};

// Runs program with arguments already quoted for the shell; its output and its errors are
// kept apart.
ProgramRun RunProgram(const std::string& program, const std::string& arguments);

// The whole file as it is; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

} // namespace kpx::test
