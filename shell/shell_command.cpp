// Reading the command line into the file to open and the standard switches.
#include "shell/shell_command.h"

#include <cctype>
#include <string_view>

namespace kpx {

namespace {

// Compares byte by byte ignoring ASCII case. Different lengths never match, so "P" equals "p" but
// "pp" does not.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// True when arg is one of the known switches (and applies it). Unknown names are no switch:
// on this system "/home/..." is a path.
bool ApplySwitch(std::string_view arg, ShellCommand& cmd) {
    // A lone "/" or "-", or anything not starting with one, is a parameter.
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-'))
        return false;
    const std::string_view name = arg.substr(1);
    if (EqualNoCase(name, "pt")) {
        cmd.action = ShellAction::FilePrintTo;
    } else if (EqualNoCase(name, "p")) {
        cmd.action = ShellAction::FilePrint;
    } else if (EqualNoCase(name, "dde")) {
        cmd.action = ShellAction::FileDde;
    } else if (EqualNoCase(name, "Embedding")) {
        // "Embedding" and "Automation" keep the action and only set their flag and turn the splash
        // off.
        cmd.runEmbedded = true;
        cmd.showSplash = false;
    } else if (EqualNoCase(name, "Automation")) {
        cmd.runAutomated = true;
        cmd.showSplash = false;
    } else if (EqualNoCase(name, "Register") || EqualNoCase(name, "Regserver")) {
        cmd.action = ShellAction::AppRegister;
    } else if (EqualNoCase(name, "Unregister") || EqualNoCase(name, "Unregserver")) {
        cmd.action = ShellAction::AppUnregister;
    } else {
        return false;
    }
    return true;
}

// The first parameter is always the file. Later ones fill printer, driver and port in turn only if
// "/pt" came before them; any others are dropped. For example, "/pt a.KPX out.pdf" gives fileName
// "a.KPX" and printerName "out.pdf".
void ApplyParameter(const std::string& arg, ShellCommand& cmd) {
    if (cmd.fileName.empty()) {
        cmd.fileName = arg;
    } else if (cmd.action == ShellAction::FilePrintTo) {
        if (cmd.printerName.empty())
            cmd.printerName = arg;
        else if (cmd.driverName.empty())
            cmd.driverName = arg;
        else if (cmd.portName.empty())
            cmd.portName = arg;
    }
}

} // namespace

ShellCommand ParseShellCommand(const std::vector<std::string>& args) {
    ShellCommand cmd;
    for (const std::string& arg : args) {
        if (!ApplySwitch(arg, cmd))
            ApplyParameter(arg, cmd);
    }
    // Only a command line with no action switch turns a file into FileOpen. "/p a.KPX" stays
    // FilePrint.
    if (cmd.action == ShellAction::FileNew && !cmd.fileName.empty())
        cmd.action = ShellAction::FileOpen;
    return cmd;
}

} // namespace kpx
