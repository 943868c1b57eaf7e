// Part files: their names, the sweep of those a killed writer left, and their removal when a
// signal ends the writer.
#include "platform/part_file.h"

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>

#include "platform/replace_file.h"

namespace kpx {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Read by the handler: a path copied in whole before the handlers go in.
char g_part[4096];
std::array<struct sigaction, kEndingSignals.size()> g_previous;
std::array<bool, kEndingSignals.size()> g_installed;

extern "C" void RemovePartAndEnd(int signal) {
    ::unlink(g_part);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (kEndingSignals[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
}

// The pid of "<.name.><digits>.part", else 0.
long PartOwner(const std::string& file, const std::string& name) {
    const std::string head = "." + name + ".";
    constexpr std::string_view tail = ".part";
    if (file.size() <= head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    long pid = 0;
    for (std::size_t i = head.size(); i < file.size() - tail.size(); ++i) {
        if (file[i] < '0' || file[i] > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (file[i] - '0');
    }
    return pid;
}

} // namespace

std::string PartFilePath(const std::string& target, long pid) {
    const std::filesystem::path path(target);
    return (path.parent_path() /
            ("." + path.filename().string() + "." + std::to_string(pid) + ".part"))
        .string();
}

int RemoveStalePartFiles(const std::string& target) {
    return RemoveFilesOfGoneWriters(target, PartOwner);
}

PartFileOnSignal::PartFileOnSignal(const std::string& part) {
    if (part.size() >= sizeof g_part)
        return;
    std::memcpy(g_part, part.c_str(), part.size() + 1);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        struct sigaction current {};
        ::sigaction(kEndingSignals[i], nullptr, &current);
        // An ignored signal or one that has its own handler is left as it is.
        g_installed[i] = current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO);
        if (!g_installed[i])
            continue;
        struct sigaction mine {};
        mine.sa_handler = RemovePartAndEnd;
        sigemptyset(&mine.sa_mask);
        ::sigaction(kEndingSignals[i], &mine, &g_previous[i]);
    }
}

PartFileOnSignal::~PartFileOnSignal() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (g_installed[i])
            ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    g_installed.fill(false);
    g_part[0] = '\0';
}

} // namespace kpx
