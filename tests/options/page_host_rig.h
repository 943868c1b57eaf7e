// A dialog stand-in for the pages' logic: working records, scripted prompt, file and colour
// dialogs, and a window that records what the page writes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "options/color_chooser.h"
#include "options/option_page.h"
#include "platform/file_dialog.h"
#include "platform/profile.h"
#include "platform/prompt.h"

namespace kpx::test {

class RigHost : public OptionPageHost {
public:
    GRAPH_SETTINGS graph;
    PAGE_SETUP page;
    PRINT_OPTIONS print;
    FOLDER_PATHS folders{"/cal", "/tests"};
    int extended = 0;
    int okRuns = 0;
    int extendedAtOk = -1;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ScriptedColorChooser colors;
    MemoryProfile profile;
    bool hasProfile = true;
    std::string programFolder = "/opt/kpx/";
    BoxCheckState checks;

    GRAPH_SETTINGS& GetGraphSettings() override { return graph; }
    PAGE_SETUP& GetPageSetup() override { return page; }
    PRINT_OPTIONS& GetPrintOptions() override { return print; }
    FOLDER_PATHS& GetFolders() override { return folders; }
    int& ExtendedDisplayCheck() override { return extended; }
    void DrawPagePreview(Dc&, const Rect&) const override {}
    void OnOK() override {
        ++okRuns;
        extendedAtOk = extended;
    }
    Prompt& GetPrompt() override { return prompt; }
    FileDialogs& GetFileDialogs() override { return files; }
    ColorChooser& GetColorChooser() override { return colors; }
    const ProfileStore* GetProfile() const override { return hasProfile ? &profile : nullptr; }
    std::string ProgramFolder() const override { return programFolder; }
    BoxCheckState& BoxChecks() override { return checks; }
};

class RigWindow : public OptionPageWindow {
public:
    std::map<int, std::string> texts;
    int redraws = 0;

    void SetBoxText(int id, std::string_view text) override { texts[id] = std::string(text); }
    void RedrawPreview() override { ++redraws; }
};

// A page on the rig, its window given before it opens.
template <typename Page> struct PageRig {
    RigHost host;
    RigWindow window;
    Page page{host};

    void Open() {
        page.SetWindow(&window);
        page.OnInitDialog();
    }
    // Typing a text into a box and leaving it, as the window reports them.
    BoxLeave TypeAndLeave(int id, const std::string& text) {
        page.OnBoxTyped(id, text);
        return page.OnLeaveBox(id, text);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const auto& box : host.prompt.Boxes())
            m.push_back(box.text);
        return m;
    }
};

} // namespace kpx::test
