// The program's command line: the file to open and the standard switches.
#pragma once

#include <string>
#include <vector>

namespace kpx {

enum class ShellAction {
    FileNew,       // no file: a new document
    FileOpen,      // open fileName
    FilePrint,     // "/p": print fileName's report on the default printer, no window
    FilePrintTo,   // "/pt": print on printerName (a name ending in ".pdf" writes that PDF)
    FileDde,       // "/dde": a plain start here
    AppRegister,   // "/Register", "/Regserver": write the desktop files, end
    AppUnregister, // "/Unregister", "/Unregserver": remove them, end
};

struct ShellCommand {
    ShellAction action = ShellAction::FileNew;
    std::string fileName;
    std::string printerName;
    std::string driverName;
    std::string portName;
    bool showSplash = true; // cleared by "Embedding" and "Automation"
    bool runEmbedded = false;
    bool runAutomated = false;
};

// args are the arguments after the program's own name. A switch is "/" or "-" followed by
// one of the names above in any case; every other argument is a file name (so "/home/a.KPX"
// is a file), the first being the file and, for "/pt", the next three printer, driver, port.
ShellCommand ParseShellCommand(const std::vector<std::string>& args);

} // namespace kpx
