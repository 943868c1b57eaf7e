// The updater's start-up: arguments, message boxes on refusal, the modal update dialog.
#pragma once

#include <string>
#include <vector>

namespace kpx::freshet {

class CFreshetApp {
public:
    // Runs the updater with the process's arguments; the exit code (0 once the dialog has run).
    int InitInstance(const std::vector<std::string>& argv);
};

} // namespace kpx::freshet
