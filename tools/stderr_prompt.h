// A prompt for tools without a window: every message goes to stderr on one line after the
// tool's name, and the answer is a user's who goes on (OK, Yes).
#pragma once

#include <iostream>
#include <string>
#include <string_view>

#include "platform/prompt.h"

namespace kpx::tools {

class StderrPrompt : public Prompt {
public:
    explicit StderrPrompt(std::string_view tool) : m_tool(tool) {}

    int MessageBox(std::string_view text, std::string_view, unsigned flags) override {
        std::string line(text);
        for (char& c : line) {
            if (c == '\n') {
                c = ' ';
            }
        }
        std::cerr << m_tool << ": " << line << '\n';
        const unsigned type = flags & MB_TYPEMASK;
        return (type == MB_YESNO || type == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    void Beep(unsigned) override {}

private:
    std::string m_tool;
};

} // namespace kpx::tools
