// The status-bar prompts and tool-tip names of the program's commands.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

// The string-table prompt of a command ("status text\ntip"); empty when it has none.
std::string_view CommandPromptText(int id);

// The tool-tip name of a command: the prompt's tip, else its status text, else the label of
// its first item in the program's menus; empty when none of these exists.
std::string CommandTipText(int id);

} // namespace kpx
