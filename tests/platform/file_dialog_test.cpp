// Filter strings, default extensions and the scripted dialogs.
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

namespace kpx {

// Lets gtest print a FileFilter in failure messages; it sits in kpx so argument-dependent lookup
// finds it.
void PrintTo(const FileFilter& f, std::ostream* os) {
    *os << '{' << f.description << ':';
    for (const std::string& p : f.patterns)
        *os << ' ' << p;
    *os << '}';
}

namespace {

using Filters = std::vector<FileFilter>;

// Pieces come in description|patterns pairs: spaces around pieces are trimmed, an empty pattern
// after a trailing ";" is dropped, "||" ends the list, and a description with no pattern part
// yields nothing.
TEST(FileFilter, TheFrameworkFormParsesIntoDescriptionsAndPatterns) {
    struct Case {
        std::string_view text;
        Filters expected;
    } cases[] = {
        {"QZ静载分析文件，测试文件 (*.KPX;*.RWB;*.KPX2;*.RWB2)|*.KPX;*.RWB;*.KPX2;*.RWB2||",
         {{"QZ静载分析文件，测试文件 (*.KPX;*.RWB;*.KPX2;*.RWB2)",
           {"*.KPX", "*.RWB", "*.KPX2", "*.RWB2"}}}},
        {"QZ静载测试分析文件(*.KPX;*.KPX2)|*.KPX;*.KPX2|",
         {{"QZ静载测试分析文件(*.KPX;*.KPX2)", {"*.KPX", "*.KPX2"}}}},
        {"WINDOWS 图元文件(*.WMF)|*.WMF", {{"WINDOWS 图元文件(*.WMF)", {"*.WMF"}}}},
        {"甲|*.a| 乙 |*.b ; *.c ;||ignored|*.d", {{"甲", {"*.a"}}, {"乙", {"*.b", "*.c"}}}},
        {"无模式|", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFileFilter(c.text), c.expected) << c.text;
}

// The "(...)" already in the description is replaced by the patterns joined with spaces, so they
// appear once; an empty description leaves only "(*)".
TEST(FileFilter, NameFiltersCarryThePatternsOnce) {
    EXPECT_EQ(NameFilterText({"QZ静载测试分析文件(*.KPX;*.KPX2)", {"*.KPX", "*.KPX2"}}),
              "QZ静载测试分析文件 (*.KPX *.KPX2)");
    EXPECT_EQ(NameFilterText({"率定表", {"*.wld", "*.qld"}}), "率定表 (*.wld *.qld)");
    EXPECT_EQ(NameFilterText({"", {"*"}}), "(*)");
}

// The whole name must match: "?" takes exactly one character, so "data12.txt" fails, while "*" may
// take none, so "DATA2.tt" matches "data?.t*t".
TEST(FileFilter, PatternsMatchWithoutRegardToCase) {
    const std::vector<std::string> patterns{"*.KPX", "*.RWB2", "data?.t*t"};
    for (const char* name : {"pile3.KPX", "pile3.kpx", "a.b.Rwb2", "data1.txt", "DATA2.tt"})
        EXPECT_TRUE(MatchesFilter(name, patterns)) << name;
    for (const char* name : {"pile3.KPX2", "pile3.RWB", "data12.txt", "KPX"})
        EXPECT_FALSE(MatchesFilter(name, patterns)) << name;
}

// The extension is added only when the last path component has no dot; a leading dot is not
// doubled, and an empty extension changes nothing.
TEST(FileFilter, DefaultExtensionGoesOnlyOnANameWithoutOne) {
    EXPECT_EQ(ApplyDefaultExtension("/d/新文件", "KPX"), "/d/新文件.KPX");
    EXPECT_EQ(ApplyDefaultExtension("/d/新文件", ".KPX"), "/d/新文件.KPX");
    EXPECT_EQ(ApplyDefaultExtension("/d/a.rwb", "KPX"), "/d/a.rwb");
    EXPECT_EQ(ApplyDefaultExtension("/data.2014/pile3", "KPX"), "/data.2014/pile3.KPX");
    EXPECT_EQ(ApplyDefaultExtension("/d/新文件", ""), "/d/新文件");
}

// Scripted answers are used in order, Cancel answering with nullopt; once they run out,
// ChooseFolder also gets nullopt and is logged both in Requests and in Unexpected.
TEST(ScriptedFileDialogs, AnswersInOrderRecordsRequestsAndCancelsTheUnexpected) {
    ScriptedFileDialogs dialogs;
    dialogs.Answer("/t/pile3.KPX");
    dialogs.Cancel();
    FileDialogOptions save;
    save.title = "保存文件";
    save.filter = "QZ静载测试分析文件(*.KPX;*.KPX2)|*.KPX;*.KPX2|";
    save.overwritePrompt = true;
    EXPECT_EQ(dialogs.SaveFile(save), "/t/pile3.KPX");
    EXPECT_EQ(dialogs.OpenFile({}), std::nullopt);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_EQ(dialogs.ChooseFolder("率定表文件位置", "/t"), std::nullopt);
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_EQ(dialogs.Requests()[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(dialogs.Requests()[0].options.title, "保存文件");
    EXPECT_TRUE(dialogs.Requests()[0].options.overwritePrompt);
    ASSERT_EQ(dialogs.Unexpected().size(), 1u);
    EXPECT_EQ(dialogs.Unexpected()[0].kind, ScriptedFileDialogs::Kind::Folder);
    EXPECT_EQ(dialogs.Unexpected()[0].options.initialFolder, "/t");
}

} // namespace
} // namespace kpx
