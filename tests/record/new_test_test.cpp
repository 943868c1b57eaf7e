// Tests of the new-test wizard's checks and of the test built from its values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "platform/fixed_field.h"
#include "platform/prompt.h"
#include "platform/view.h"
#include "record/file_format.h"
#include "record/new_test.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tests/record/file_fixtures.h"

namespace kpx {
namespace {

// Records hints and initial updates apart.
class RecordingView : public View {
public:
    // Each hint is stored as "hint N". HintEvent builds the same text, so expected lists can be
    // written from the hint constants.
    void OnUpdate(View*, std::intptr_t hint, void*) override { events.push_back(HintEvent(hint)); }
    static std::string HintEvent(std::intptr_t hint) { return "hint " + std::to_string(hint); }
    void OnInitialUpdate() override { events.push_back("initial"); }
    std::vector<std::string> events;
};

// Collects, in grade order, the load of reading 0 of each grade whose loading flag equals the
// argument. Passing 1 gives the loading grades and 0 the unloading grades.
std::vector<int> Loads(const CTestData& data, int loading) {
    std::vector<int> loads;
    for (int g = 0; g < data.GetGradeCount(); ++g) {
        READING_REC r{};
        data.GetReading(r, g, 0);
        if (r.loading == loading)
            loads.push_back(r.load);
    }
    return loads;
}

// Changes four fields of the wizard defaults and keeps the default interval tables.
NewTestValues With(int grades, int multiple, int maxLoad, int unloading) {
    NewTestValues v;
    v.gradeCount = grades;
    v.firstMultiple = multiple;
    v.maxLoad = maxLoad;
    v.includeUnloading = unloading;
    return v;
}

TEST(NewTestWizardTest, DefaultsAreTheWizardsOwn) {
    const NewTestValues v;
    EXPECT_EQ(v.includeUnloading, 1);
    EXPECT_EQ(v.maxLoad, 1000);
    EXPECT_EQ(v.gradeCount, 10);
    EXPECT_EQ(v.firstMultiple, 2);
    EXPECT_EQ(v.loadIntervals, (std::array<int, 12>{0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30}));
    EXPECT_EQ(v.unloadIntervals,
              (std::array<int, 12>{0, 15, 15, 30, 180, 180, 180, 180, 180, 180, 180, 180}));
    EXPECT_TRUE(NewTestValuesAccepted(v));
    EXPECT_TRUE(NewTestValuesUsable(v));
}

// A zero or negative interval is accepted only at position 0. Zero grades are refused, and so is a
// first multiple above the grade count, though a multiple equal to it passes. A refusal returns
// IDCANCEL after exactly one error box and one beep with value 0; an acceptance returns IDOK and
// shows and sounds nothing.
TEST(NewTestWizardTest, OkAcceptsOrRefusesTheValues) {
    struct Case {
        const char* name;
        NewTestValues values;
        bool accepted;
    };
    auto load = [](int pos, int value) {
        NewTestValues v;
        v.loadIntervals[static_cast<std::size_t>(pos)] = value;
        return v;
    };
    auto unload = [](int pos, int value) {
        NewTestValues v;
        v.unloadIntervals[static_cast<std::size_t>(pos)] = value;
        return v;
    };
    const std::vector<Case> cases = {
        {"loading interval 0 at position 0", load(0, 0), true},
        {"negative interval at position 0", unload(0, -3), true},
        {"loading interval 0 at position 5", load(5, 0), false},
        {"unloading interval 0 at position 1", unload(1, 0), false},
        {"negative unloading interval at position 11", unload(11, -1), false},
        {"no grades", With(0, 0, 1000, 1), false},
        {"multiple above the grades", With(3, 4, 1000, 1), false},
        {"multiple equal to the grades", With(5, 5, 1000, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewTestValuesAccepted(c.values), c.accepted);
        // A fresh prompt for each case keeps the counts of boxes and beeps per case.
        ScriptedPrompt prompt;
        const int result = ConfirmNewTestValues(c.values, prompt);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_TRUE(prompt.Boxes().empty());
            EXPECT_TRUE(prompt.Beeps().empty());
            continue;
        }
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, "对不起! 部分参数输入错误, 无法建立新文件!");
        EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
        EXPECT_EQ(prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONERROR));
        EXPECT_EQ(prompt.Beeps(), std::vector<unsigned>{0});
    }
}

// Usable also requires 1 to 30 grades, a multiple of at least 1 and a max load of 1 to 100000.
// With(1, 1, 1, 0) sits at every lower bound.
TEST(NewTestWizardTest, UsableValuesAlsoLieInTheBoxesRanges) {
    EXPECT_TRUE(NewTestValuesUsable(With(30, 9, 100000, 1)));
    EXPECT_TRUE(NewTestValuesUsable(With(1, 1, 1, 0)));
    EXPECT_FALSE(NewTestValuesUsable(With(31, 2, 1000, 1)));
    EXPECT_FALSE(NewTestValuesUsable(With(10, 0, 1000, 1)));
    EXPECT_FALSE(NewTestValuesUsable(With(10, 2, 0, 1)));
    EXPECT_FALSE(NewTestValuesUsable(With(10, 2, 100001, 1)));
}

NewTestValues WithInterval(bool unloading, int pos, int minutes) {
    NewTestValues v;
    (unloading ? v.unloadIntervals : v.loadIntervals)[static_cast<std::size_t>(pos)] = minutes;
    return v;
}

// The header keeps intervals in 16 bits: what it cannot hold is named, never wrapped.
TEST(NewTestWizardTest, IntervalsTheHeaderCannotHoldAreFound) {
    // FirstIntervalOutOfRange returns -1 when every interval fits 0 to 65535. Otherwise it returns
    // the first bad position, with unloading positions counted after the twelve loading ones:
    // unloading position 11 gives 23 and unloading position 0 gives 12.
    struct Case {
        NewTestValues values;
        int refused;
    };
    const std::vector<Case> cases = {
        {NewTestValues{}, -1},
        {WithInterval(false, 3, 65535), -1},
        {WithInterval(false, 3, 65536), 3},
        {WithInterval(false, 0, 70000), 0},
        {WithInterval(true, 11, 99999), 23},
        {WithInterval(true, 0, -1), 12},
        {WithInterval(true, 5, -1), -1}, // the wizard's own refusal takes it
        {WithInterval(false, 1, 2147483647), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstIntervalOutOfRange(c.values), c.refused);
        // Usable holds exactly when no interval is out of range and the wizard's own check accepts
        // the values.
        EXPECT_EQ(NewTestValuesUsable(c.values), c.refused < 0 && NewTestValuesAccepted(c.values));
    }
}

TEST(NewTestWizardTest, IntervalTextReadsAsANumberOrZero) {
    // Leading spaces are skipped and one sign is taken, then digits are read up to the first
    // non-digit. With no digits the result is 0, which is why a space between the sign and the
    // digit gives 0. Values beyond the int range clamp to INT_MAX or INT_MIN.
    const std::vector<std::pair<std::string, int>> cases = {
        {"15", 15},
        {"  30", 30},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" - 3", 0},
        {"0", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(IntervalFromText(text), value) << '"' << text << '"';
}

TEST(NewTestBuildTest, GradeLoadsOfTheWorkedExamples) {
    struct Case {
        NewTestValues values;
        std::vector<int> loading;
        std::vector<int> unloading;
    };
    // For the defaults the step is 1000 / 10 = 100. Loading starts at 0, then goes to 2 × 100 =
    // 200 and climbs by 100. Each expected unloading load is the one two loading grades lower,
    // ending at 0. With 3 grades of 100, the step of 33 would end at 99, but the top grade is the
    // max load itself, 100.
    const std::vector<Case> cases = {
        {NewTestValues{},
         {0, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
         {800, 600, 400, 200, 0}},
        {With(5, 5, 1000, 0), {0, 1000}, {}},
        {With(5, 5, 1000, 1), {0, 1000}, {0}},
        {With(3, 1, 100, 0), {0, 33, 66, 100}, {}},
        {With(3, 1, 100, 1), {0, 33, 66, 100}, {33, 0}},
        {With(1, 1, 7, 0), {0, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.values.gradeCount << " grades, multiple " << c.values.firstMultiple
                     << ", unloading " << c.values.includeUnloading);
        CTarnDoc doc;
        ASSERT_TRUE(doc.BuildNewTest(c.values));
        const CTestData& data = doc.GetTestData();
        EXPECT_EQ(Loads(data, 1), c.loading);
        EXPECT_EQ(Loads(data, 0), c.unloading);
        // Numbered by position; the zero-load grade holds one reading, the others two.
        for (int g = 0; g < data.GetGradeCount(); ++g) {
            // Grade 0 holds a single reading and every other grade holds two. The last reading's
            // grade field equals the grade's position.
            EXPECT_EQ(data.GetReadingCount(g), g == 0 ? 1 : 2) << g;
            READING_REC r{};
            data.GetReading(r, g, data.GetReadingCount(g) - 1);
            EXPECT_EQ(r.grade, g);
        }
    }
}

TEST(NewTestBuildTest, HeaderProjectAndDocumentState) {
    CTarnDoc doc;
    fixture::RecordingFrame frame;
    doc.SetFrame(&frame);
    RecordingView view;
    doc.AddView(&view);
    CopyToField(doc.m_TestHeader.siteName, "KEPT");
    doc.SetOrigin(kOriginAnalysisRaw);
    doc.SetKindToWrite(kKindReadingsRaw);

    NewTestValues v = With(4, 2, 800, 1);
    v.loadIntervals = {1, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 65535};
    v.unloadIntervals = {0, 2, 3, 5, 8, 9, 10, 12, 14, 15, 16, 18};
    ASSERT_TRUE(doc.BuildNewTest(v));

    // The forms commit, the test is made, the schedule forms reload from the header, all repaint.
    EXPECT_EQ(view.events,
              (std::vector<std::string>{RecordingView::HintEvent(kHintCommitForms), "initial",
                                        RecordingView::HintEvent(kHintReloadSettings),
                                        RecordingView::HintEvent(kHintDataChanged)}));
    // Building a new test records the upload command as disabled.
    EXPECT_EQ(frame.menu, (std::vector<std::pair<int, bool>>{{ID_UPLOAD, false}}));
    EXPECT_TRUE(doc.IsModified());
    // The raw origin and raw kind set before the build come back as their plain counterparts.
    EXPECT_EQ(doc.GetOrigin(), kOriginAnalysis);
    EXPECT_EQ(doc.GetKindToWrite(), kKindReadings);
    EXPECT_EQ(doc.GetTitle(), "新文件.KPX");

    const TEST_HEADER& h = doc.m_TestHeader;
    EXPECT_STREQ(h.siteName, "KEPT");
    EXPECT_EQ(h.maxLoad, 800);
    EXPECT_EQ(h.firstLoadMultiple, 2);
    EXPECT_EQ(h.loadGradeCount, 4);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(doc.GetProjectInfo().loadIntervals[i], v.loadIntervals[i]);
        EXPECT_EQ(doc.GetProjectInfo().unloadIntervals[i], v.unloadIntervals[i]);
        // The header keeps each interval as uint16. The project info keeps the full int.
        EXPECT_EQ(h.loadIntervals[i], static_cast<std::uint16_t>(v.loadIntervals[i]));
        EXPECT_EQ(h.unloadIntervals[i], static_cast<std::uint16_t>(v.unloadIntervals[i]));
    }
    EXPECT_EQ(h.loadIntervals[11], 65535); // the most the header holds; 70000 is refused

    // Loads 0, 400, 600, 800 and unloading at 400 and 0; times from the wizard's tables.
    const CTestData& data = doc.GetTestData();
    // Four loading grades (0, 400, 600, 800) and two unloading grades (400, 0) give six.
    ASSERT_EQ(data.GetGradeCount(), 6);
    EXPECT_EQ(Loads(data, 0), (std::vector<int>{400, 0}));
    READING_REC r{};
    data.GetReading(r, 0, 0);
    EXPECT_EQ(r.minutes, 1);
    data.GetReading(r, 2, 1);
    EXPECT_EQ(r.minutes, 8);
    data.GetReading(r, 5, 1);
    EXPECT_EQ(r.minutes, 2);
}

// Each value set fails one check: the multiple is above the grades, there are no grades, a loading
// interval exceeds 65535, or the first unloading interval is negative. A refused build must leave
// the 16 grades from OnNewDocument, send no view event and not set the modified flag.
TEST(NewTestBuildTest, RefusedValuesChangeNothing) {
    for (const NewTestValues& v : {With(3, 4, 1000, 1), With(0, 1, 1000, 1),
                                   WithInterval(false, 4, 70000), WithInterval(true, 0, -5)}) {
        CTarnDoc doc;
        doc.OnNewDocument();
        doc.SetModifiedFlag(false);
        RecordingView view;
        doc.AddView(&view);
        EXPECT_FALSE(doc.BuildNewTest(v));
        EXPECT_EQ(doc.GetTestData().GetGradeCount(), 16);
        EXPECT_TRUE(view.events.empty());
        EXPECT_FALSE(doc.IsModified());
    }
}

// Counts the save question and the wizard runs. RunWizard copies the given values only when
// wizardOk is true.
class ScriptedNewTestUi : public NewTestUi {
public:
    bool SaveModified() override {
        ++saveQuestions;
        return saveAnswer;
    }
    bool RunWizard(NewTestValues& values) override {
        ++wizards;
        if (!wizardOk)
            return false;
        values = given;
        return true;
    }
    bool saveAnswer = true;
    bool wizardOk = true;
    // These values build 0, 33, 66 and 100 with no unloading, so a built test has the 4 grades the
    // command test expects.
    NewTestValues given = With(3, 1, 100, 0);
    int saveQuestions = 0;
    int wizards = 0;
};

TEST(NewTestCommandTest, SaveQuestionAndWizardComeFirst) {
    struct Case {
        const char* name;
        bool modified, saveAnswer, wizardOk;
        int saveQuestions, wizards;
        bool built;
    };
    // The save question is asked only for a modified document, and answering false skips the
    // wizard entirely. When nothing is built, the 16 grades and the modified flag stay as they
    // were; a build always sets the flag.
    for (const Case c : {Case{"unmodified", false, true, true, 0, 1, true},
                         Case{"modified, saved", true, true, true, 1, 1, true},
                         Case{"modified, cancelled", true, false, true, 1, 0, false},
                         Case{"wizard cancelled", false, true, false, 0, 1, false}}) {
        SCOPED_TRACE(c.name);
        CTarnDoc doc;
        doc.OnNewDocument();
        doc.SetModifiedFlag(c.modified);
        ScriptedNewTestUi ui;
        ui.saveAnswer = c.saveAnswer;
        ui.wizardOk = c.wizardOk;
        EXPECT_EQ(doc.OnFileNew(ui), c.built);
        EXPECT_EQ(ui.saveQuestions, c.saveQuestions);
        EXPECT_EQ(ui.wizards, c.wizards);
        EXPECT_EQ(doc.GetTestData().GetGradeCount(), c.built ? 4 : 16);
        EXPECT_EQ(doc.IsModified(), c.built || c.modified);
    }
}

} // namespace
} // namespace kpx
