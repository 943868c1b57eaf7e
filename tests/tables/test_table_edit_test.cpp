// Typing into the detail tables: the gate, schedule times, loads, settlements, readings
// appended beyond the last, texts that change nothing, and the hint each edit sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

#include "platform/data_exchange.h"
#include "record/update_hint.h"
#include "tables/table_texts.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::TableRig;

// Checks the detail tables' cell editing. Each check builds a TableRig, which is a new test with
// the sixteen grades and the default schedules. The check types through Type, where a click opens
// the editor and Enter commits it. It then inspects the project info, the saved header, the
// readings, the scripted prompt's boxes and the hints the recording view received. Edit hints pack
// a grade into the high 16 bits and a reading into the low 16 bits, and 0xFFFF stands for the
// whole grade. IntervalForm stands in for a form that copies the header, so the save path can be
// checked.
TEST(DetailTableGateTest, OpensOnlyTheCellsThatMayBeTyped) {
    struct Case {
        bool loading;
        int row, col;
        bool opens;
    };
    // Each case gives the table, the cell and whether the gate opens it. In loading column 0, rows
    // 2 through 12 open but rows 0, 1 and 13 stay closed.
    const Case cases[] = {
        {true, 0, 0, false},  {true, 1, 0, false},  {true, 2, 0, true},  {true, 12, 0, true},
        {true, 13, 0, false}, {true, 1, 1, true},   {true, 0, 1, false}, {true, 2, 1, false},
        {true, 0, 3, true},   {true, 1, 3, false},  {true, 2, 3, true},  {true, 30, 3, true},
        {false, 0, 1, true},  {false, 1, 1, false}, {false, 2, 1, true}, {false, 7, 0, true},
    };
    TableRig<CLoadTable> load;
    TableRig<CUnloadTable> unload;
    for (const Case& c : cases) {
        // The conditional needs one type for both arms, so the loading table is cast to the shared
        // base, and the unloading table then binds to it as well.
        CTestTable& table = c.loading ? static_cast<CTestTable&>(load.table) : unload.table;
        test::FakeGridWindow* window = c.loading ? load.window : unload.window;
        // An opened cell adds exactly one editor request to its window and a refused cell adds
        // none; counting from `before` keeps the cases independent within the two shared rigs.
        const std::size_t before = window->requests.size();
        EXPECT_EQ(table.OnEditCell(c.row, c.col, '5'), c.opens)
            << (c.loading ? "loading " : "unloading ") << c.row << "," << c.col;
        EXPECT_EQ(window->requests.size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            // Escape closes each editor so the next case starts with none open, and it writes
            // nothing, which the two checks below rely on.
            window->Editor()->logic->OnKeyDown(VK_ESCAPE, false);
        }
    }
    EXPECT_FALSE(load.doc.IsModified());
    EXPECT_FALSE(unload.doc.IsModified());
}

TEST(DetailTableGateTest, NothingOpensWithoutAnAveragedChannel) {
    TableRig<CLoadTable> rig;
    // Channel 0 is the only channel in use, so clearing its flag leaves nothing averaged; the
    // cells that opened in the previous check must now stay shut.
    rig.doc.GetProjectInfo().averaged[0] = 0;
    for (int row : {0, 1, 2, 5}) {
        for (int col : {0, 1, 3}) {
            EXPECT_FALSE(rig.table.OnEditCell(row, col, VK_LBUTTON)) << row << "," << col;
        }
    }
    EXPECT_TRUE(rig.window->requests.empty());
}

// The average follows only averaged channels on the test pile; an averaged channel elsewhere,
// or a flag byte other than 1, gives a settlement nothing to move.
TEST(DetailTableGateTest, NothingOpensWhenNoAveragedChannelIsOnTheTestPile) {
    struct Case {
        const char* what;
        std::int32_t use;
        std::int32_t averaged;
    } const cases[] = {
        {"an averaged anchor channel", kChannelAnchorPile, 1},
        {"an averaged channel not in use", kChannelUnused, 1},
        {"a flag byte of 2", kChannelTestPile, 2},
    };
    // Each case gets a fresh rig so one channel setting cannot leak into the next.
    for (const Case& c : cases) {
        TableRig<CLoadTable> rig;
        rig.doc.GetProjectInfo().channelUse[0] = c.use;
        rig.doc.GetProjectInfo().averaged[0] = c.averaged;
        // A known settlement is set first so the check can show that the refused edit left it at
        // 1.5.
        rig.SetChannel(2, 1, 0, 1.5);
        EXPECT_FALSE(rig.Type(2, 3, "4.25")) << c.what;
        READING_REC r;
        rig.doc.GetTestData().GetReading(r, 2, 1);
        EXPECT_EQ(r.displacement[0], 1.5) << c.what;
        EXPECT_FALSE(rig.doc.IsModified()) << c.what;
        EXPECT_TRUE(rig.window->requests.empty()) << c.what;
    }
}

TEST(DetailTableScheduleTest, AMovedTimeShiftsOnlyItsTwoIntervals) {
    TableRig<CLoadTable> rig;
    ASSERT_TRUE(rig.Type(5, 0, "40"));
    // This is a reference, so the checks after the second Type see the intervals as that edit left
    // them.
    const PROJECT_INFO& p = rig.doc.GetProjectInfo();
    // Row 5 was at 45 minutes, between 30 and 60, with intervals of 15 on each side. Typing 40
    // gives 40 - 30 = 10 and 60 - 40 = 20, and the sum is unchanged.
    EXPECT_EQ(p.loadIntervals[4], 10);
    EXPECT_EQ(p.loadIntervals[5], 20);
    // The header, which a saved file keeps, follows.
    EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[4], 10);
    EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[5], 20);
    rig.table.FillTable();
    // After a refill, row 6 still reads 60 and row 12 still reads 240, so no later time moved.
    EXPECT_EQ(rig.table.GetItemText(5, 0), "40");
    EXPECT_EQ(rig.table.GetItemText(6, 0), "60");
    EXPECT_EQ(rig.table.GetItemText(12, 0), "240");
    EXPECT_TRUE(rig.doc.IsModified());
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // Row 12 takes any later time; the twelfth interval grows.
    ASSERT_TRUE(rig.Type(12, 0, "250"));
    // Row 12 has no following row, so only its own interval changes: 250 - 210 = 40.
    EXPECT_EQ(p.loadIntervals[11], 40);
    EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[11], 40);
}

// Holds the header's intervals as the test-standard form does: it reloads them on
// kHintReloadSettings and writes them back on kHintCommitForms, the start of every save.
class IntervalForm : public View {
public:
    // Copying at construction means a commit sent before any reload writes the header back
    // unchanged.
    explicit IntervalForm(CTarnDoc& doc) : m_doc(doc) { Reload(); }
    void OnUpdate(View*, std::intptr_t hint, void*) override {
        if (hint == kHintReloadSettings) {
            Reload();
        } else if (hint == kHintCommitForms) {
            // The commit overwrites the header with the form's copy, so a typed time survives a
            // save only if the edit also made the form reload.
            std::copy(std::begin(m_load), std::end(m_load), m_doc.m_TestHeader.loadIntervals);
            std::copy(std::begin(m_unload), std::end(m_unload), m_doc.m_TestHeader.unloadIntervals);
        }
    }

private:
    void Reload() {
        std::copy(std::begin(m_doc.m_TestHeader.loadIntervals),
                  std::end(m_doc.m_TestHeader.loadIntervals), m_load);
        std::copy(std::begin(m_doc.m_TestHeader.unloadIntervals),
                  std::end(m_doc.m_TestHeader.unloadIntervals), m_unload);
    }
    CTarnDoc& m_doc;
    // Twelve 16-bit entries match the header's interval arrays.
    std::uint16_t m_load[12] = {};
    std::uint16_t m_unload[12] = {};
};

template <typename Table> void ExpectTypedTimeSurvivesSave(int row, const char* typed) {
    TableRig<Table> rig;
    IntervalForm form(rig.doc);
    rig.doc.AddView(&form);
    ASSERT_TRUE(rig.Type(row, 0, typed));
    const PROJECT_INFO& p = rig.doc.GetProjectInfo();
    const bool loading = std::is_same_v<Table, CLoadTable>;
    // The project keeps 32-bit intervals and the header keeps 16-bit ones; the loop compares them
    // entry by entry.
    const std::int32_t* project = loading ? p.loadIntervals : p.unloadIntervals;
    // This sends the same hint a save sends first, so the header now holds what the form had.
    rig.doc.UpdateAllViews(nullptr, kHintCommitForms, nullptr); // as a save begins
    const std::uint16_t* saved =
        loading ? rig.doc.m_TestHeader.loadIntervals : rig.doc.m_TestHeader.unloadIntervals;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(saved[i], project[i]) << (loading ? "loading " : "unloading ") << i;
    }
    // The form goes out of scope before the rig does, so it is detached from the document here.
    rig.doc.RemoveView(&form);
}

// The cases are a middle loading row, the last loading row (which has only a previous neighbour)
// and an unloading row.
TEST(DetailTableScheduleTest, ATypedTimeIsWhatTheNextSaveWrites) {
    ExpectTypedTimeSurvivesSave<CLoadTable>(5, "40");
    ExpectTypedTimeSurvivesSave<CLoadTable>(12, "250");
    ExpectTypedTimeSurvivesSave<CUnloadTable>(3, "20");
}

TEST(DetailTableScheduleTest, TimesOnOrBeyondANeighbourAreRefused) {
    char between[512];
    // The message for a middle row is built from the shared format and the from-behind text.
    std::snprintf(between, sizeof between, kMsgScheduleBetweenFormat, kMsgScheduleFromBehind);
    struct Case {
        int row;
        const char* text;
        std::string message;
    };
    // The last case allows times from 211 up to 210 + 65535, because the interval after 210 must
    // fit in 16 bits.
    const Case cases[] = {
        {5, "30", between},                     // row 4's time
        {5, "60", between},                     // row 6's time
        {5, "100", between},                    // beyond
        {12, "210", kMsgScheduleAfterPrevious}, // row 11's time
        {12, "5", kMsgScheduleAfterPrevious},
        {12, "70000", IntRangeMessage(211, 210 + 65535)}, // the header holds 16 bits
    };
    for (const Case& c : cases) {
        TableRig<CLoadTable> rig;
        // The refusal box is scripted; without an answer, DocRig's destructor reports it as
        // unexpected.
        rig.prompt.Answer(IDOK);
        ASSERT_TRUE(rig.Type(c.row, 0, c.text));
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(rig.prompt.Boxes()[0].text, c.message) << c.text;
        EXPECT_EQ(rig.prompt.Boxes()[0].caption, "错误");
        EXPECT_EQ(rig.prompt.Boxes()[0].flags, MB_OK | MB_ICONSTOP);
        EXPECT_EQ(rig.prompt.Beeps(), std::vector<unsigned>{0});
        EXPECT_FALSE(rig.doc.IsModified()) << c.text;
        EXPECT_TRUE(rig.view.updates.empty());
        // The default intervals of 15 and 30 remain, so a refusal changes neither the project nor
        // the header.
        EXPECT_EQ(rig.doc.GetProjectInfo().loadIntervals[4], 15);
        EXPECT_EQ(rig.doc.GetProjectInfo().loadIntervals[11], 30);
    }
}

TEST(DetailTableEditTest, LoadsRoundHalfAwayFromZeroAndHintTheWholeGrade) {
    struct Case {
        const char* text;
        int load;
    };
    // Halves round away from zero: -9.5 gives -10 and 250.5 gives 251, while 99.4 drops to 99.
    const Case cases[] = {{"-10", -10}, {"-9.5", -10}, {"250.5", 251}, {"99.4", 99}};
    for (const Case& c : cases) {
        TableRig<CLoadTable> rig;
        ASSERT_TRUE(rig.Type(0, 3, c.text));
        const CTestData& data = rig.doc.GetTestData();
        // Row 0, column 3 is grade 2's load, and every reading of that grade takes it.
        for (int r = 0; r < data.GetReadingCount(2); ++r) {
            READING_REC rec;
            data.GetReading(rec, 2, r);
            EXPECT_EQ(rec.load, c.load) << c.text;
        }
        ASSERT_EQ(rig.view.updates.size(), 1u);
        // (2 << 16) | 0xFFFF = 196607 tells views that all of grade 2 changed.
        EXPECT_EQ(rig.view.updates[0].hint, (2 << 16) | 0xFFFF);
        EXPECT_EQ(rig.view.updates[0].object, &rig.doc.GetTestData());
    }
}

TEST(DetailTableEditTest, ASettlementBecomesTheReadingsAverageRoundedToHundredths) {
    struct Case {
        const char* text;
        double average;
    };
    for (const Case& c : {Case{"12.3456", 12.35}, Case{"-12.3456", -12.35}, Case{"1.125", 1.13}}) {
        TableRig<CLoadTable> rig;
        rig.SetChannel(4, 1, 0, 1.0);
        // Channel 1 is made a second averaged channel on the test pile. The mean of 1.0 and 2.005
        // is then 1.5025.
        rig.doc.GetProjectInfo().channelUse[1] = kChannelTestPile;
        rig.doc.GetProjectInfo().averaged[1] = 1;
        rig.SetChannel(4, 1, 1, 2.005); // exact mean 1.5025, shown as 1.50
        rig.table.FillTable();
        ASSERT_TRUE(rig.Type(2, 5, c.text));
        EXPECT_DOUBLE_EQ(rig.Average(4, 1), c.average) << c.text;
        READING_REC rec;
        rig.doc.GetTestData().GetReading(rec, 4, 1);
        // The typed average is reached by shifting both channels by the same amount, so their
        // difference of 1.005 is kept.
        EXPECT_NEAR(rec.displacement[1] - rec.displacement[0], 1.005, 1e-9) << "spread kept";
        EXPECT_EQ(rig.view.updates.back().hint, (4 << 16) | 1);
    }
}

TEST(DetailTableEditTest, AValueBeyondTheLastReadingFillsTheGapWithEqualReadings) {
    TableRig<CLoadTable> rig;
    // Grade 3 starts with two readings, and copies of the last reading bring it to five.
    rig.AddReadings(3, 3); // grade 3 has 5 readings
    rig.table.FillTable();
    // The flag is cleared so the check at the end sees only the edit's repaint.
    rig.window->wholeInvalidated = false;
    // Row 8 in column 4 is reading 7, three past the last one, so readings 5, 6 and 7 are created
    // with 3.5.
    ASSERT_TRUE(rig.Type(8, 4, "3.5"));
    const CTestData& data = rig.doc.GetTestData();
    ASSERT_EQ(data.GetReadingCount(3), 8);
    int minutes = 0;
    const int* intervals = rig.doc.GetProjectInfo().loadIntervals;
    for (int r = 0; r < 8; ++r) {
        READING_REC rec;
        data.GetReading(rec, 3, r);
        minutes += intervals[r];
        // Each reading's minutes are the running sum of the loading intervals up to its own index.
        EXPECT_EQ(rec.minutes, minutes) << r;
        if (r >= 5) {
            EXPECT_DOUBLE_EQ(rig.Average(3, r), 3.5) << r;
        }
    }
    ASSERT_EQ(rig.view.updates.size(), 1u);
    EXPECT_EQ(rig.view.updates[0].hint, (3 << 16) | 7);
    // The edited table repaints whole.
    EXPECT_TRUE(rig.window->wholeInvalidated);
}

TEST(DetailTableEditTest, TextsThatChangeNothingLeaveTheTestUnmodified) {
    TableRig<CLoadTable> rig;
    rig.SetChannel(3, 1, 0, 1.5);
    rig.table.FillTable();
    // Escape puts the starting text back.
    ASSERT_TRUE(rig.table.OnEditCell(2, 4, VK_LBUTTON));
    rig.window->Editor()->text = "9";
    rig.window->Editor()->logic->OnKeyDown(VK_ESCAPE, false);
    // A click away with the text untouched; the same value typed differently; 0 beyond the
    // last reading; the schedule's own time.
    ASSERT_TRUE(rig.table.OnEditCell(2, 5, VK_LBUTTON));
    rig.window->FocusElsewhere();
    // An empty cell opened and left: its empty text is no number, but it was never typed.
    ASSERT_TRUE(rig.table.OnEditCell(6, 4, VK_LBUTTON));
    rig.window->FocusElsewhere();
    // "1.50" is the 1.5 already set, "300" is grade 3's current load, "0" beyond the last reading
    // creates nothing, and 45 is row 5's scheduled time.
    ASSERT_TRUE(rig.Type(2, 4, "1.50"));
    ASSERT_TRUE(rig.Type(0, 4, "300"));
    ASSERT_TRUE(rig.Type(9, 4, "0"));
    ASSERT_TRUE(rig.Type(5, 0, "45"));
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.view.updates.empty());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    // Because "0" past the end added nothing, the grade keeps its two readings.
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(3), 2);
}

TEST(DetailTableEditTest, TextsThatAreNoNumberGetTheNumberMessage) {
    for (const char* text : {"", "-", ".", "1-2", "--5"}) {
        TableRig<CLoadTable> rig;
        rig.SetChannel(3, 1, 0, 1.5);
        rig.table.FillTable();
        // Each text triggers one box, so one answer is scripted for every case.
        rig.prompt.Answer(IDOK);
        ASSERT_TRUE(rig.Type(2, 4, text));
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u) << text;
        EXPECT_EQ(rig.prompt.Boxes()[0].text, kMsgEnterNumber);
        EXPECT_EQ(rig.prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_DOUBLE_EQ(rig.Average(3, 1), 1.5) << text;
        EXPECT_FALSE(rig.doc.IsModified()) << text;
    }
}

TEST(DetailTableEditTest, LoadsAndSettlementsTheTableCannotKeepAreRefused) {
    const std::string load = IntRangeMessage(INT_MIN, INT_MAX);
    const std::string settlement = NumberRangeMessage(-1e6, 1e6);
    struct Case {
        int row; // 0 the load of grade 3, 2 its second reading, 5 beyond its last
        const char* text;
        const std::string* refusal; // null: taken
    };
    // Settlements are accepted within -1e6 to 1e6 inclusive, whatever the text form, so "1e7" past
    // the last reading is also refused. Loads must fit an int, so 2147483647 is accepted and one
    // less than INT_MIN is refused.
    const Case cases[] = {
        {2, "99999999999999999999", &settlement},
        {2, "-1000000.01", &settlement},
        {5, "1e7", &settlement},
        {2, "1000000", nullptr},
        {2, "-1000000", nullptr},
        {0, "99999999999", &load},
        {0, "-2147483649", &load},
        {0, "2147483647", nullptr},
    };
    for (const Case& c : cases) {
        TableRig<CLoadTable> rig;
        rig.SetChannel(3, 1, 0, 1.5);
        rig.table.FillTable();
        if (c.refusal) {
            rig.prompt.Answer(IDOK);
        }
        ASSERT_TRUE(rig.Type(c.row, 4, c.text)) << c.text;
        EXPECT_EQ(rig.doc.IsModified(), c.refusal == nullptr) << c.text;
        if (!c.refusal) {
            EXPECT_TRUE(rig.prompt.Boxes().empty()) << c.text;
            continue;
        }
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(rig.prompt.Boxes()[0].text, *c.refusal) << c.text;
        EXPECT_DOUBLE_EQ(rig.Average(3, 1), 1.5) << c.text;
        EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(3), 2) << c.text;
        // Grade 3's load stays at its default of 300 after every refusal.
        EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(3), 300) << c.text;
    }
}

// Grade 0 at reading 10 packs to 10, the forms' commit hint; with the test data attached
// the decoder reads it as the item it is.
TEST(DetailTableEditTest, EditHintsOfGradeZeroDecodeAsItems) {
    TableRig<CLoadTable> rig;
    // Row 1, column 1 is the single reading of grade 0.
    ASSERT_TRUE(rig.Type(1, 1, "0.5"));
    ASSERT_EQ(rig.view.updates.size(), 1u);
    const test::RecordingView::Update& u = rig.view.updates[0];
    // The packed value for grade 0, reading 0 is the same as kHintDataChanged, so the hint alone
    // cannot tell them apart.
    EXPECT_EQ(u.hint, kHintDataChanged);
    // With the test data given as the hint's object, the decoder treats it as an item edit.
    const UpdateHint decoded = DecodeUpdateHint(u.hint, u.object, &rig.doc.GetTestData());
    EXPECT_EQ(decoded.kind, HintKind::Item);
    EXPECT_TRUE(decoded.withData);
    EXPECT_EQ(decoded.grade, 0);
    EXPECT_EQ(decoded.reading, 0);
    EXPECT_DOUBLE_EQ(rig.Average(0, 0), 0.5);
}

TEST(DetailTableEditTest, UnloadingEditsUseTheUnloadingScheduleAndGrades) {
    TableRig<CUnloadTable> rig;
    // Row 3 was at 15 minutes, with 60 as the next time. Typing 20 gives intervals of 20 - 15 = 5
    // and 60 - 20 = 40.
    ASSERT_TRUE(rig.Type(3, 0, "20")); // between 15 and 60
    EXPECT_EQ(rig.doc.GetProjectInfo().unloadIntervals[2], 5);
    EXPECT_EQ(rig.doc.GetProjectInfo().unloadIntervals[3], 40);
    EXPECT_EQ(rig.doc.m_TestHeader.unloadIntervals[3], 40);
    // Row 2, column 2 of the unloading table is reading 1 of grade 12, and the hint carries that
    // grade.
    ASSERT_TRUE(rig.Type(2, 2, "4"));
    EXPECT_DOUBLE_EQ(rig.Average(12, 1), 4.0);
    EXPECT_EQ(rig.view.updates.back().hint, (12 << 16) | 1);
}

} // namespace
} // namespace kpx
