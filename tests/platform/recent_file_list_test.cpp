// The recent-file list keeps the newest first, shows numbered texts and survives the profile.
#include "platform/recent_file_list.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, NewestFirstWithoutDuplicatesAndTheOldestFallsOff) {
    // The list holds at most four paths.
    RecentFileList list(4);
    for (const char* p : {"/a.KPX", "/b.KPX", "/c.KPX", "/d.KPX"})
        list.Add(p);
    // Adding a path already present moves it to the front instead of adding a second copy.
    list.Add("/b.KPX");
    EXPECT_EQ(list.Paths(), (Paths{"/b.KPX", "/d.KPX", "/c.KPX", "/a.KPX"}));
    // A fifth distinct path pushes out the oldest one, /a.KPX.
    list.Add("/e.KPX");
    EXPECT_EQ(list.Paths(), (Paths{"/e.KPX", "/b.KPX", "/d.KPX", "/c.KPX"}));
    // Remove(1) drops /b.KPX; index 9 is past the end and the empty path is not added, so neither
    // changes the list.
    list.Remove(1);
    list.Remove(9);
    list.Add("");
    EXPECT_EQ(list.Paths(), (Paths{"/e.KPX", "/d.KPX", "/c.KPX"}));
}

TEST(RecentFileList, MenuTextsAreNumberedAbbreviatedAndEscaped) {
    RecentFileList list(10);
    list.Add("/home/u/测试文件/very/deep/folder/pile3.KPX");
    list.Add("/t/A&B.KPX");
    // The newest path is numbered &1, and a literal ampersand is doubled so it does not act as a
    // mnemonic.
    EXPECT_EQ(list.MenuText(0), "&1 /t/A&&B.KPX");
    EXPECT_EQ(list.MenuText(1), "&2 /home/.../folder/pile3.KPX");
    EXPECT_EQ(list.MenuText(2), "");
    for (int i = 0; i < 8; ++i)
        list.Add("/f" + std::to_string(i));
    // After eight more adds the deep path is tenth, and its number becomes "1&0" with the mnemonic
    // on the 0.
    EXPECT_EQ(list.MenuText(9), "1&0 /home/.../folder/pile3.KPX");
}

TEST(RecentFileList, LongPathsKeepTheirFirstFolderAndTheirName) {
    EXPECT_EQ(AbbreviatePath("/short/a.KPX", 30), "/short/a.KPX");
    // The path is cut to its first folder, an ellipsis and as many trailing folders as fit within
    // 30 characters.
    EXPECT_EQ(AbbreviatePath("/home/user/projects/site/piles/p1.KPX", 30),
              "/home/.../site/piles/p1.KPX");
    // When the first folder and the name together do not fit, only the name is kept.
    EXPECT_EQ(AbbreviatePath("/home/user/a_very_long_file_name_of_a_test.KPX", 30),
              "a_very_long_file_name_of_a_test.KPX");
    EXPECT_EQ(AbbreviatePath("/一二三四五六七八九十/一二三四五六七八九十/一二三四五.KPX", 30),
              "/一二三四五六七八九十/.../一二三四五.KPX")
        << "counted in characters, not bytes";
}

TEST(RecentFileList, SurvivesTheProfileAndSkipsGaps) {
    MemoryProfile profile;
    RecentFileList list(4);
    list.Add("/a.KPX");
    list.Add("/b.RWB");
    list.Save(profile);
    // The newest path is saved as File1, and slots with no path are written empty.
    EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), "/b.RWB");
    EXPECT_EQ(profile.GetString("Recent File List", "File3", "x"), "");
    profile.WriteString("Recent File List", "File1", "");
    profile.WriteString("Recent File List", "File4", "/c.KPX");
    RecentFileList again(4);
    // The empty File1 is skipped and the others are read in order, giving File2 and then File4.
    again.Load(profile);
    EXPECT_EQ(again.Paths(), (Paths{"/a.KPX", "/c.KPX"}));
}

} // namespace
} // namespace kpx
