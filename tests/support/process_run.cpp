/*
 * Runs a tool through popen, reading its output from the pipe while its errors are redirected into
 * a temporary file that is read back after pclose and then removed; ShellQuoted protects the
 * program and that file's path, while the arguments are passed as given.
 */
#include "tests/support/process_run.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kpx::test {

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Each single quote closes the quoted run, adds an escaped quote and reopens it: it's
        // becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
    ProgramRun run;
    // The errors go to a file of their own so that a full pipe of either never stalls the tool.
    std::string errPath = (std::filesystem::temp_directory_path() / "kpx_run_XXXXXX").string();
    // mkstemp fills in the XXXXXX and creates the file; only its name is needed for the redirect,
    // so it is closed at once.
    const int errFile = ::mkstemp(errPath.data());
    if (errFile < 0) {
        run.err = "no temporary file for the errors";
        return run;
    }
    ::close(errFile);
    const std::string command =
        ShellQuoted(program) + " " + arguments + " 2>" + ShellQuoted(errPath);
    if (FILE* pipe = ::popen(command.c_str(), "r"); pipe != nullptr) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose, once the shell has finished writing it.
        run.err = ReadFileText(errPath);
    }
    std::error_code ec;
    std::filesystem::remove(errPath, ec);
    return run;
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace kpx::test
