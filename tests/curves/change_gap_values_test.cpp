// The reading-interval dialog's texts: what it shows, what OK accepts, and where it writes.
#include "curves/change_gap_values.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/project_info.h"
#include "record/tarn_doc.h"
#include "record/test_header.h"

namespace kpx {
namespace {

// The single refusal message for every edit, whatever is wrong with the text.
constexpr char kGapRange[] = "请输入一个 0 至 65535 之间的整数。";

// The whole objects are compared byte for byte, so a change to any field, checked or not, fails
// the test.
template <typename T> bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Edit i gets 10 + i, so edits 0 to 23 hold "10" to "33" and each value shows which edit it came
// from.
GapTexts Numbered() {
    GapTexts texts;
    for (int i = 0; i < kGapEditCount; ++i)
        texts[i] = std::to_string(10 + i);
    return texts;
}

// Edits 0 to 11 show the loading intervals and edits 12 to 23 the unloading ones.
TEST(ChangeGapValuesTest, InitShowsTheProjectsLoadingThenUnloadingIntervals) {
    PROJECT_INFO project;
    const GapTexts defaults = ChangeGapInitTexts(project);
    EXPECT_EQ(defaults[0], "0");
    EXPECT_EQ(defaults[1], "5");
    EXPECT_EQ(defaults[11], "30");
    EXPECT_EQ(defaults[12], "0");
    EXPECT_EQ(defaults[13], "15");
    EXPECT_EQ(defaults[23], "180");

    // Init shows stored values as they are, even outside 0 to 65535; only OK checks the range.
    project.loadIntervals[3] = 65535;
    project.unloadIntervals[0] = -1; // as a file may bring it
    project.unloadIntervals[11] = 70000;
    const GapTexts wild = ChangeGapInitTexts(project);
    EXPECT_EQ(wild[3], "65535");
    EXPECT_EQ(wild[12], "-1");
    EXPECT_EQ(wild[23], "70000");
}

TEST(ChangeGapValuesTest, OkWritesProjectAndHeaderAndAllowsZero) {
    PROJECT_INFO project;
    TEST_HEADER header;
    GapTexts texts = Numbered();
    texts[0] = "0";
    texts[5] = "0"; // unlike the wizard, an interval of 0 is accepted anywhere
    texts[7] = "";  // empty reads as 0
    texts[8] = " 7 ";
    texts[11] = "65535";
    texts[12] = "";
    texts[23] = "00042";
    // Trace: edit 8 " 7 " gives 7 with spaces trimmed, edit 12 "" gives 0, and edit 23 "00042"
    // gives 42, the last unloading interval.
    const ChangeGapOutcome outcome = ChangeGapOk(texts, project, header);
    ASSERT_TRUE(outcome.ok()) << outcome.message;

    // Each value is 10 + i except at the edits overridden above.
    const std::vector<int> load = {0, 11, 12, 13, 14, 0, 16, 0, 7, 19, 20, 65535};
    const std::vector<int> unload = {0, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 42};
    for (int i = 0; i < kGapsPerRow; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(project.loadIntervals[i], load[i]);
        EXPECT_EQ(project.unloadIntervals[i], unload[i]);
        EXPECT_EQ(header.loadIntervals[i], load[i]);
        EXPECT_EQ(header.unloadIntervals[i], unload[i]);
    }
}

TEST(ChangeGapValuesTest, RefusedTextNamesItsEditAndWritesNothing) {
    struct Case {
        int edit;
        const char* text;
    };
    // Refused forms: above 65535, letters, negative, decimal, overflowing, trailing junk, two
    // signs, and full-width digits.
    const std::vector<Case> cases = {
        {1, "65536"},        {4, "abc"}, {11, "-1"}, {12, "1.5"},
        {13, "99999999999"}, {23, "5x"}, {0, "+-1"}, {6, "１２"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PROJECT_INFO project;
        TEST_HEADER header;
        // A non-default header value makes the no-write check meaningful.
        header.loadIntervals[2] = 99;
        const PROJECT_INFO projectBefore = project;
        const TEST_HEADER headerBefore = header;
        GapTexts texts = Numbered();
        texts[c.edit] = c.text;
        const ChangeGapOutcome outcome = ChangeGapOk(texts, project, header);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.refusedEdit, c.edit);
        EXPECT_EQ(outcome.message, kGapRange);
        EXPECT_TRUE(SameBytes(project, projectBefore));
        EXPECT_TRUE(SameBytes(header, headerBefore));
    }

    // Two bad edits: the first one in order is the one the focus goes to.
    PROJECT_INFO project;
    TEST_HEADER header;
    GapTexts texts = Numbered();
    // Edit 3 is refused even though edit 20 was set first: edits are checked in index order.
    texts[20] = "70000";
    texts[3] = "abc";
    EXPECT_EQ(ChangeGapOk(texts, project, header).refusedEdit, 3);
}

TEST(ChangeGapValuesTest, DocumentKeepsTheIntervalsThroughASaveAndTimesFollowThem) {
    CTarnDoc doc;
    doc.OnNewDocument();
    GapTexts texts = ChangeGapInitTexts(doc.GetProjectInfo());
    texts[1] = "2";
    texts[2] = "3";
    // kGapsPerRow + 1 is the second unloading edit; the last unloading edit becomes 600.
    texts[kGapsPerRow + 1] = "0";
    texts[kGapsPerRow + 11] = "600";
    ASSERT_TRUE(ChangeGapOk(texts, doc).ok());

    // The command's follow-up: readings after the first move with the new schedule.
    doc.RecalcReadingTimes();
    const CTestData& data = doc.GetTestData();
    ASSERT_GT(data.GetGradeCount(), 1);
    ASSERT_GT(data.GetReadingCount(1), 1);
    const COneGradeData* grade = data.GetGrade(1);
    ASSERT_NE(grade, nullptr);
    // The second reading of grade 1 comes at the first reading's 0 minutes plus the new load
    // interval of 2.
    EXPECT_EQ((*grade)[1].minutes, 0 + 2);
    const COneGradeData* unloading = data.GetGrade(data.GetGradeCount() - 1);
    ASSERT_NE(unloading, nullptr);
    ASSERT_EQ((*unloading)[1].loading, 0);
    // The unloading reading uses the new unloading interval of 0, so its time stays at 0.
    EXPECT_EQ((*unloading)[1].minutes, 0 + 0);

    // The file holds the header, and a reader derives the project from it.
    const std::vector<std::uint8_t> bytes = doc.WriteAnalysisFile();
    CTarnDoc reread;
    ASSERT_TRUE(reread.ReadDataFile(bytes));
    for (int i = 0; i < kGapsPerRow; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reread.GetProjectInfo().loadIntervals[i], doc.GetProjectInfo().loadIntervals[i]);
        EXPECT_EQ(reread.GetProjectInfo().unloadIntervals[i],
                  doc.GetProjectInfo().unloadIntervals[i]);
    }
    EXPECT_EQ(reread.GetProjectInfo().loadIntervals[2], 3);
    EXPECT_EQ(reread.GetProjectInfo().unloadIntervals[1], 0);
    EXPECT_EQ(reread.GetProjectInfo().unloadIntervals[11], 600);
}

} // namespace
} // namespace kpx
