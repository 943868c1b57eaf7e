// The options every tool shares: --help or -h prints the usage to stdout and ends the run
// well, and any other argument that starts with '-' but is none of the tool's options is
// refused with the usage on stderr, so a mistyped option never becomes a file name.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace kpx::tools {

// An option the tool takes; a value it carries is passed over unchecked.
struct ToolOption {
    std::string_view name;
    bool takesValue = false;
};

// The exit code when the arguments end the run (0 after a request for help, 2 for an
// unknown option), none when the tool goes on to read them.
inline std::optional<int> CheckToolOptions(int argc, char** argv, std::string_view tool,
                                           std::string_view usage,
                                           std::initializer_list<ToolOption> options = {}) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fprintf(stdout, "%.*s\n", static_cast<int>(usage.size()), usage.data());
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.empty() || arg.front() != '-') {
            continue;
        }
        const ToolOption* known = nullptr;
        for (const ToolOption& option : options) {
            if (option.name == arg) {
                known = &option;
            }
        }
        if (known == nullptr) {
            std::fprintf(stderr, "%.*s: unknown option %.*s\n%.*s\n", static_cast<int>(tool.size()),
                         tool.data(), static_cast<int>(arg.size()), arg.data(),
                         static_cast<int>(usage.size()), usage.data());
            return 2;
        }
        i += known->takesValue ? 1 : 0;
    }
    return std::nullopt;
}

} // namespace kpx::tools
