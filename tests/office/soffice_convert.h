// Running the real components the report is checked with: LibreOffice headless conversions,
// each with a profile of its own, and the poppler tools, all with bounded time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace kpx::test {

inline bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolRun {
    bool finished = false; // within the time, by exiting
    int exitCode = -1;
    std::string output; // stdout and stderr
};

// Runs argv (no shell) in a process group of its own; the group is killed when the time is up.
inline ToolRun RunTool(const std::vector<std::string>& argv, int timeoutSeconds) {
    ToolRun run;
    int pipeFds[2];
    if (argv.empty() || pipe2(pipeFds, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    if (pid == 0) {
        setpgid(0, 0);
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(pid, pid);
    close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // every writer has gone
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!timedOut && WIFEXITED(status)) {
        run.finished = true;
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

// Converts input into outDir as `format` ("pdf", "png", "csv:...") with a fresh LibreOffice
// profile, so that a running office never takes the job. The result's path, or empty with
// error set.
inline std::string SofficeConvert(const std::string& input, const std::string& outDir,
                                  const std::string& format, std::string& error,
                                  int timeoutSeconds = 100) {
    std::string profile = (std::filesystem::temp_directory_path() / "kpx_soffice_XXXXXX").string();
    if (mkdtemp(profile.data()) == nullptr) {
        error = "no folder for the profile";
        return {};
    }
    const ToolRun run =
        RunTool({"soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                 "--nolockcheck", "--convert-to", format, "--outdir", outDir, input},
                timeoutSeconds);
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
    const std::string extension = format.substr(0, format.find(':'));
    const std::string result =
        (std::filesystem::path(outDir) / std::filesystem::path(input).stem()).string() + "." +
        extension;
    if (!run.finished || run.exitCode != 0 || !std::filesystem::exists(result)) {
        error = run.finished ? "soffice failed: " + run.output : "soffice took too long";
        return {};
    }
    return result;
}

// Converts every input into outDir as `format` in one run of LibreOffice (its start is most of
// a conversion's time); the results' paths in the inputs' order, or empty with error set.
inline std::vector<std::string> SofficeConvertAll(const std::vector<std::string>& inputs,
                                                  const std::string& outDir,
                                                  const std::string& format, std::string& error,
                                                  int timeoutSeconds = 200) {
    std::string profile = (std::filesystem::temp_directory_path() / "kpx_soffice_XXXXXX").string();
    if (inputs.empty() || mkdtemp(profile.data()) == nullptr) {
        error = inputs.empty() ? "nothing to convert" : "no folder for the profile";
        return {};
    }
    std::vector<std::string> argv = {"soffice",       "-env:UserInstallation=file://" + profile,
                                     "--headless",    "--norestore",
                                     "--nolockcheck", "--convert-to",
                                     format,          "--outdir",
                                     outDir};
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    const ToolRun run = RunTool(argv, timeoutSeconds);
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
    const std::string extension = format.substr(0, format.find(':'));
    std::vector<std::string> results;
    for (const std::string& input : inputs) {
        results.push_back(
            (std::filesystem::path(outDir) / std::filesystem::path(input).stem()).string() + "." +
            extension);
        if (!run.finished || run.exitCode != 0 || !std::filesystem::exists(results.back())) {
            error = run.finished ? "soffice failed on " + input + ": " + run.output
                                 : "soffice took too long";
            return {};
        }
    }
    return results;
}

// The text of a PDF in the order it was drawn (pdftotext -raw: blanks inside a text stay,
// runs of blanks become one), pages ended by form feeds; empty on failure.
inline std::string PdfText(const std::string& pdf, int timeoutSeconds = 60) {
    const ToolRun run = RunTool({"pdftotext", "-raw", "-enc", "UTF-8", pdf, "-"}, timeoutSeconds);
    return run.finished && run.exitCode == 0 ? run.output : std::string();
}

// The words of a PDF's page `page` with their boxes (points, x to the right), as pdftotext
// finds them; empty on failure.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
    const ToolRun run = RunTool({"pdftotext", "-bbox", "-enc", "UTF-8", "-f", std::to_string(page),
                                 "-l", std::to_string(page), pdf, "-"},
                                60);
    std::vector<PdfWord> words;
    if (!run.finished || run.exitCode != 0)
        return words;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()),
                         std::stod(m[3].str()), std::stod(m[4].str())});
    }
    return words;
}

// Page `page` of a PDF as a PNG at `dpi`, written as prefix + ".png"; false on failure.
inline bool PdfPagePng(const std::string& pdf, int page, int dpi, const std::string& prefix) {
    const ToolRun run =
        RunTool({"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                 std::to_string(page), "-singlefile", pdf, prefix},
                60);
    return run.finished && run.exitCode == 0;
}

} // namespace kpx::test
