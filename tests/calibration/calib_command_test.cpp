// The document's command ID_CALIBRATION_TOOL: refused without a calibration folder, otherwise the
// tool.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/command_ids.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"

namespace kpx {
namespace {

// This tool only records each folder the document asks it to open.
class RecordingTool : public CalibrationTool {
public:
    void Open(const std::string& folder) override { opened.push_back(folder); }
    std::vector<std::string> opened;
};

TEST(CalibCommandTest, RefusedWithoutAFolderElseTheToolOnIt) {
    CTarnDoc doc;
    ScriptedPrompt prompt;
    RecordingTool tool;
    doc.SetPrompt(&prompt);
    doc.SetCalibrationTool(&tool);

    // With no folder set, the command is still reported as handled. It shows exactly one error
    // box, which the prompt answers with IDOK, and the tool opens nothing.
    doc.GetFolders().calibrationFolder.clear();
    prompt.Answer(IDOK);
    EXPECT_TRUE(doc.OnDocCommand(ID_CALIBRATION_TOOL));
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text,
              "请选择数据文件所在的位置 ！\n 工具 --》选项 --》常规 --》率定表文件位置");
    EXPECT_EQ(prompt.Boxes()[0].caption, "");
    EXPECT_EQ(prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(tool.opened.empty());

    // With a folder set, the tool is opened on exactly that folder, and no further box or
    // unexpected prompt appears.
    doc.GetFolders().calibrationFolder = "/data/率定表文件";
    EXPECT_TRUE(doc.OnDocCommand(ID_CALIBRATION_TOOL));
    EXPECT_EQ(tool.opened, std::vector<std::string>{"/data/率定表文件"});
    EXPECT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_TRUE(prompt.Unexpected().empty());

    // Without a tool (no window) the command does nothing.
    doc.SetCalibrationTool(nullptr);
    // Without a tool, the command is still reported as handled and shows no box.
    EXPECT_TRUE(doc.OnDocCommand(ID_CALIBRATION_TOOL));
    EXPECT_EQ(prompt.Boxes().size(), 1u);
}

} // namespace
} // namespace kpx
