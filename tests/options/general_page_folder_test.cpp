// Leaving a folder box: blanks, an empty text, a missing folder with Yes and No, a path that
// names a file, a missing parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "options/general_page_folder.h"
#include "platform/prompt.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory from mkdtemp, with an existing subfolder as the current
// one, and removes the whole tree afterwards; m_prompt answers message boxes from a script.
class FolderBoxTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kpx_folder_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer itself, so pattern then holds the created
        // path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_current = m_root + "/现有";
        fs::create_directory(m_current);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string m_root;
    std::string m_current;
    ScriptedPrompt m_prompt;
};

TEST_F(FolderBoxTest, ExistingFolderWithLeadingBlanksIsTakenWithoutThem) {
    const std::string other = m_root + "/其他";
    fs::create_directory(other);
    // Leading spaces and tabs are trimmed before the check, and an existing folder needs no
    // prompt.
    EXPECT_EQ(LeaveFolderBox("  \t" + other, m_current, m_prompt).folder, other);
    EXPECT_TRUE(m_prompt.Boxes().empty());
}

TEST_F(FolderBoxTest, EmptyOrBlankTextKeepsTheCurrentFolder) {
    EXPECT_EQ(LeaveFolderBox("", m_current, m_prompt).folder, m_current);
    EXPECT_EQ(LeaveFolderBox("   ", m_current, m_prompt).folder, m_current);
    // A blank entry returns the current folder unchanged, even when that folder is empty.
    EXPECT_EQ(LeaveFolderBox("", "", m_prompt).folder, "");
    EXPECT_TRUE(m_prompt.Boxes().empty());
}

TEST_F(FolderBoxTest, MissingFolderIsCreatedOnYesAndKeptOnNo) {
    const std::string wanted = m_root + "/新建";
    // Answering No keeps the current folder without marking a failure, and Yes creates the folder
    // and returns it; each answer follows the same warning.
    m_prompt.Answer(IDNO);
    const FolderBoxResult declined = LeaveFolderBox(wanted, m_current, m_prompt);
    EXPECT_EQ(declined.folder, m_current);
    EXPECT_FALSE(declined.failed);
    EXPECT_FALSE(fs::exists(wanted));
    m_prompt.Answer(IDYES);
    EXPECT_EQ(LeaveFolderBox(wanted, m_current, m_prompt).folder, wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    ASSERT_EQ(m_prompt.Boxes().size(), 2u);
    for (const auto& box : m_prompt.Boxes()) {
        EXPECT_EQ(box.text, "该文件夹不存在，是否创建该文件夹？");
        EXPECT_EQ(box.caption, "警告");
        EXPECT_EQ(box.flags, MB_YESNO | MB_ICONWARNING);
    }
    EXPECT_TRUE(m_prompt.Unexpected().empty());
}

TEST_F(FolderBoxTest, FailedCreationTellsThePathAndKeepsTheFolder) {
    std::ofstream(m_root + "/文件") << "x";
    // A missing parent is not created along the way, and a path naming a file cannot become a
    // folder. Each case takes Yes to the warning, then OK to the error naming the path, and
    // returns the current folder with failed set.
    const std::string cases[] = {m_root + "/缺/子", m_root + "/文件"};
    for (const std::string& wanted : cases) {
        ScriptedPrompt prompt;
        prompt.Answer(IDYES);
        prompt.Answer(IDOK);
        const FolderBoxResult r = LeaveFolderBox(wanted, m_current, prompt);
        EXPECT_EQ(r.folder, m_current) << wanted;
        EXPECT_TRUE(r.failed);
        ASSERT_EQ(prompt.Boxes().size(), 2u) << wanted;
        EXPECT_EQ(prompt.Boxes()[1].text, "无法建立指定的文件夹：" + wanted);
        EXPECT_EQ(prompt.Boxes()[1].caption, "错误");
        EXPECT_EQ(prompt.Boxes()[1].flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(prompt.Unexpected().empty());
    }
    EXPECT_FALSE(fs::exists(m_root + "/缺"));
    EXPECT_TRUE(fs::is_regular_file(m_root + "/文件"));
}

} // namespace
} // namespace kpx
