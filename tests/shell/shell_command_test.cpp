// The command line: switches in either form and any case, everything else a file.
#include <gtest/gtest.h>

#include "shell/shell_command.h"

namespace kpx {
namespace {

// splash defaults to true; only the embedding and automation rows expect false.
struct Case {
    std::vector<std::string> args;
    ShellAction action;
    std::string file;
    bool splash = true;
};

// Switches begin with '/' or '-', match in any case and count wherever they stand. Any argument
// that is not an exact switch name is taken as a file, and only the first file counts.
TEST(ShellCommand, Table) {
    const Case cases[] = {
        {{}, ShellAction::FileNew, ""},
        {{"a.KPX"}, ShellAction::FileOpen, "a.KPX"},
        {{"/home/u/试验/a.RWB"}, ShellAction::FileOpen, "/home/u/试验/a.RWB"},
        {{"/P", "a.KPX"}, ShellAction::FilePrint, "a.KPX"},
        {{"-p", "a.KPX"}, ShellAction::FilePrint, "a.KPX"},
        {{"a.KPX", "/p"}, ShellAction::FilePrint, "a.KPX"},
        {{"/pT", "a.KPX", "out.pdf"}, ShellAction::FilePrintTo, "a.KPX"},
        {{"/dde"}, ShellAction::FileDde, ""},
        {{"-DDE", "x.KPX"}, ShellAction::FileDde, "x.KPX"},
        {{"/Embedding"}, ShellAction::FileNew, "", false},
        {{"-automation", "a.KPX"}, ShellAction::FileOpen, "a.KPX", false},
        {{"/Register"}, ShellAction::AppRegister, ""},
        {{"-REGSERVER"}, ShellAction::AppRegister, ""},
        {{"/unregister"}, ShellAction::AppUnregister, ""},
        {{"-Unregserver"}, ShellAction::AppUnregister, ""},
        // Unknown switches, a lone slash or dash, a longer name: files.
        {{"/x"}, ShellAction::FileOpen, "/x"},
        {{"-"}, ShellAction::FileOpen, "-"},
        {{"/pt2"}, ShellAction::FileOpen, "/pt2"},
        {{"/print"}, ShellAction::FileOpen, "/print"},
        // The first file wins.
        {{"a.KPX", "b.KPX"}, ShellAction::FileOpen, "a.KPX"},
    };
    for (const Case& c : cases) {
        const ShellCommand cmd = ParseShellCommand(c.args);
        // The arguments joined with spaces name the failing row.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        EXPECT_EQ(cmd.action, c.action) << line;
        EXPECT_EQ(cmd.fileName, c.file) << line;
        EXPECT_EQ(cmd.showSplash, c.splash) << line;
    }
}

TEST(ShellCommand, PrintToTakesPrinterDriverPort) {
    // After /pt, the file comes first and the next three words are printer, driver and port; a
    // fifth word is ignored.
    const ShellCommand cmd =
        ParseShellCommand({"/pt", "a.RWB", "Office Printer", "drv", "port", "extra"});
    EXPECT_EQ(cmd.action, ShellAction::FilePrintTo);
    EXPECT_EQ(cmd.fileName, "a.RWB");
    EXPECT_EQ(cmd.printerName, "Office Printer");
    EXPECT_EQ(cmd.driverName, "drv");
    EXPECT_EQ(cmd.portName, "port");

    // The file may come before the switch too; a plain open takes no printer.
    const ShellCommand before = ParseShellCommand({"a.RWB", "/pt", "report.pdf"});
    EXPECT_EQ(before.fileName, "a.RWB");
    EXPECT_EQ(before.printerName, "report.pdf");
    EXPECT_TRUE(ParseShellCommand({"a.RWB", "b"}).printerName.empty());
}

TEST(ShellCommand, EmbeddingAndAutomationAreFlags) {
    // Both flags come on together and turn the splash off, while /dde keeps it.
    const ShellCommand cmd = ParseShellCommand({"/Embedding", "/Automation"});
    EXPECT_TRUE(cmd.runEmbedded);
    EXPECT_TRUE(cmd.runAutomated);
    EXPECT_FALSE(cmd.showSplash);
    EXPECT_TRUE(ParseShellCommand({"/dde"}).showSplash);
}

} // namespace
} // namespace kpx
