// The test standard form: the lists of the three test types, every standard's scheme, the
// judging controls and labels, what a load shows and what a commit stores.
#include "forms/shi_yan_dlg.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "record/update_hint.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using S = CShiYanDlg;

// One row of the standards table, typed out by hand: G|M|J|I|C|K|UT|UG|H|S|R|SK|MF|
// loading intervals|unloading intervals, "-" for a value the row does not set and "30×6" for
// six entries of 30.
struct Row {
    // Offset from S::kCompression that picks the test type; the test also compares it with the
    // stored testType and indexes subKindBefore with it, so only 0, 1 and 2 fit.
    int type;
    // Must equal a list entry exactly: IndexOf finds it by string equality, and after the commit
    // testStandard must read back as this same text.
    const char* name;
    // Fifteen '|'-separated fields in the order given above; the test asserts that the split
    // yields exactly 15 before reading any of them.
    const char* values;
};

// Nineteen rows of type 0, two of type 1 and one of type 2; each type's list also holds one
// user-defined entry, which gives the 20, 3 and 2 entries counted in EachTypeFillsItsList….
const Row kRows[] = {
    {0, "GB50007-2011 单桩竖向静载荷试验",
     "8|1|是|60|2|0.1|60|4|180|-|-|-|0|0,5,5,5,15,15,15,30×5|0,15,15,30,120×8"},
    {0, "JGJ106-2014 单桩竖向抗压静载试验",
     "10|2|是|60|2|0.1|60|5|180|30|30|-|0|0,5,10,15,15,15,30×6|0,15,15,30×9"},
    {0, "JGJ340-2015 土地基载荷试验",
     "8|2|是|60|2|0.1|60|4|180|-|-|5|0|0,10,10,10,15,15,30×6|0,10,20,30,60×8"},
    {0, "JGJ340-2015 岩地基载荷试验",
     "15|2|是|30|2|0.03|30|7|150|-|20|9|0|0,10×11|0,10,10,10,30×8"},
    {0, "JGJ340-2015 竖向增强体载荷试验",
     "10|2|是|60|2|0.1|60|5|180|30|30|-|0|0,5,10,15,15,15,30×6|0,15,15,30,60×8"},
    {0, "JGJ340-2015 复合地基载荷试验", "8|2|是|60|1|0.1|60|4|180|-|-|4|0|0,30×11|0,30,30,120×9"},
    {0, "DB42/269-2003 单桩竖向抗压(湖北省) - 试桩",
     "8|1|是|60|2|0.1|60|4|180|-|30|-|0|0,5,5,5,15,15,15,30×5|0,15,15,30,120×8"},
    {0, "DB42/269-2003 单桩竖向抗压(湖北省) - 工程桩",
     "8|1|是|60|2|0.1|60|4|180|-|30|-|1|0,5,5,5,15,15,15,30×5|0,15,15,30,120×8"},
    {0, "DBJ15-60-2008 单桩竖向抗压(广东省) - 快速法",
     "10|2|是|15|1|0|15|5|120|45|-|-|1|0,5,10,15×9|0,5,10,15,30×8"},
    {0, "DGJ32/TJ142-2012 单桩竖向抗压(江苏省) - 收敛法",
     "6|1|是|10|2|0|20|3|40|40|-|-|1|0,5×11|0,20×11"},
    {0, "快速维持荷载法——1小时",
     "10|2|否|60|2|0.1|60|5|60|-|-|-|1|0,5,10,15,15,15,30×6|0,15,15,30×9"},
    {0, "快速维持荷载法——2小时",
     "10|2|否|120|2|0.1|60|5|120|-|-|-|1|0,5,10,15,15,15,30×6|0,15,15,30×9"},
    {0, "GB50007-2011 浅层平板载荷试验",
     "8|1|是|60|2|0.1|0|0|-|-|-|5|0|0,10,10,10,15,15,30×6|0×12"},
    {0, "GB50007-2011 深层平板载荷试验",
     "10|1|是|60|2|0.1|0|0|-|-|-|6|0|0,10,10,10,15,15,30×6|0×12"},
    {0, "GB50007-2011 岩石地基载荷试验",
     "10|2|是|10|3|0.01|30|5|120|-|-|9|0|0,10×11|0,10,10,10,30×8"},
    {0, "TB10018-2003 平板载荷试验",
     "7|1|是|60|2|0.1|60|4|120|-|-|5|0|0,1,2,2,5,5,15,15,15,30,30,30|0,15×11"},
    {0, "DBJ15-60-2008 平板载荷试验(广东省)",
     "10|2|是|60|1|0.1|30|5|120|-|-|5|0|0,5,10,15,15,15,30×6|0,5,10,15,120×8"},
    {0, "JGJ79-2012 处理后地基静载荷试验",
     "8|1|是|60|2|0.1|0|0|-|-|-|4|0|0,10,10,10,15,15,30×6|0×12"},
    {0, "JGJ79-2012 复合地基静载荷试验", "8|1|是|60|1|0.1|30|4|180|-|-|4|0|0,30×11|0,30,150×10"},
    {1, "JGJ106-2014 单桩竖向抗拔静载试验",
     "10|2|是|60|2|0.1|60|5|180|30|30|-|0|0,5,10,15,15,15,30×6|0,15,15,30×9"},
    {1, "DB42/269-2003 单桩竖向抗拔静载试验(湖北省)",
     "10|1|是|60|1|0.1|60|5|180|-|-|-|0|0,5,5,5,15,15,15,30×5|0,15,15,30,120,30×7"},
    {2, "JGJ94-94 单桩水平静载试验", "10|1|否|4|0|0|2|0|2|0|-|-|0|0,4,2,4,2,4,2,4,2,4,2,4|0×12"},
};

// getline keeps an empty field between two separators, but a trailing separator adds no empty last
// field, and an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);)
        parts.push_back(part);
    return parts;
}

// Expands a list such as "0,5,30×2" to 0, 5, 30, 30; an item with no × counts once.
std::vector<int> Intervals(const std::string& text) {
    std::vector<int> out;
    for (const std::string& item : Split(text, ',')) {
        // × takes two bytes in UTF-8, so the count starts at times + 2.
        const std::size_t times = item.find("×");
        // With no ×, substr(0, npos) is the whole item.
        const int value = std::stoi(item.substr(0, times));
        const int count = times == std::string::npos ? 1 : std::stoi(item.substr(times + 2));
        out.insert(out.end(), static_cast<std::size_t>(count), value);
    }
    return out;
}

// The host is attached in the constructor body and detached in the destructor body, which runs
// before the host member is destroyed.
class StandardForm : public ::testing::Test, protected test::FormRig {
protected:
    StandardForm() { form.SetHost(&host); }
    ~StandardForm() override { form.SetHost(nullptr); }

    const FormControls& Ctl() const { return form.Controls(); }
    // Searches the standard list as it is now, and that list depends on the chosen test type, so
    // call this after OnTestType; returns -1 when the name is absent.
    int IndexOf(const std::string& name) const {
        const auto& e = Ctl().Entries(S::kStandardList);
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    // Values a row's "-" keeps, so that they can be told from the row's own.
    void MarkKeptFields() {
        // Three distinct marks, so an assertion can tell which field a dash left alone; the marks
        // are typed after OnTestType, so for type 0 the zeros expected later come from choosing
        // the standard.
        Type(form, S::kLastHold, "777");
        Type(form, S::kStartJudging, "555");
        Type(form, S::kReuseTime, "333");
    }

    // A reference into the rig's forms, not a copy: Type, Choose and the rig's commits act on this
    // same form.
    CShiYanDlg& form = forms.Standard();
    test::FakeHost host;
};

// For each of the 22 rows: pick the type, type the marks, set subKindCode and methodFlag to 99,
// clear the modified flag, choose the standard and commit, then compare every header field with
// the row.
TEST_F(StandardForm, EveryStandardAppliesItsRowAndTheCommitStoresIt) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        form.OnTestType(S::kCompression + row.type, row.type != 2);
        MarkKeptFields();
        // 99 matches no row's value, so each later check shows that the choice wrote the field.
        doc.m_TestHeader.subKindCode = 99;
        doc.m_TestHeader.methodFlag = 99;
        // Cleared so that the next check proves the choice alone marks the document.
        doc.SetModifiedFlag(false);
        const int index = IndexOf(row.name);
        ASSERT_GE(index, 0);
        Choose(form, S::kStandardList, index);
        EXPECT_TRUE(doc.IsModified());
        Commit();

        const std::vector<std::string> v = Split(row.values, '|');
        ASSERT_EQ(v.size(), 15u);
        const TEST_HEADER& h = doc.m_TestHeader;
        EXPECT_EQ(FieldToUtf8(h.testStandard), row.name);
        EXPECT_EQ(h.loadGradeCount, std::stoi(v[0]));
        EXPECT_EQ(h.firstLoadMultiple, std::stoi(v[1]));
        // stabilityJudging is stored inverted: a row with judging on stores 0, and a row with it
        // off stores 1.
        const bool judging = v[2] == "是";
        EXPECT_EQ(h.stabilityJudging, judging ? 0 : 1);
        EXPECT_EQ(h.stabilityInterval, std::stoi(v[3]));
        EXPECT_EQ(h.stabilityChecks, std::stoi(v[4]));
        // The criterion is compared as a float, so "0.03" and "0.1" only need to match after stof.
        EXPECT_FLOAT_EQ(h.stabilityCriterion, std::stof(v[5]));
        EXPECT_EQ(h.unloadMinutes, std::stoi(v[6]));
        EXPECT_EQ(h.unloadGradeCount, std::stoi(v[7]));
        // A dash keeps the value; vertical compression cleared the three times just before.
        const bool compression = row.type == 0;
        // Worked cases: in the first row v[9] is a dash and the type is 0, so stabilityStart must
        // be 0; in the horizontal row v[10] is a dash, so the reuse time must still read the typed
        // 333.
        auto kept = [&](const std::string& cell, int mark) {
            return cell != "-" ? std::stoi(cell) : compression ? 0 : mark;
        };
        EXPECT_EQ(h.lastUnloadHold, kept(v[8], 777));
        EXPECT_EQ(h.stabilityStart, kept(v[9], 555));
        // Read from the control, because a commit never stores the reuse time
        // (TheReuseTimeIsNeverStored).
        EXPECT_EQ(Ctl().Text(S::kReuseTime), std::to_string(kept(v[10], 333)));
        // A dash here does not keep the 99 set above: the header gets the type's own code, the
        // same 0, 1 and 10 that the user-defined entries set in the next test.
        const int subKindBefore[] = {0, 1, 10};
        EXPECT_EQ(h.subKindCode, v[11] == "-" ? subKindBefore[row.type] : std::stoi(v[11]));
        EXPECT_EQ(h.methodFlag, std::stoi(v[12]));
        const std::vector<int> load = Intervals(v[13]);
        const std::vector<int> unload = Intervals(v[14]);
        // The row's list must expand to twelve entries to match the twelve slots compared below;
        // for example five single items plus 30×6 in the second row gives 5 + 6 = 11, hence the
        // leading 0 makes 12.
        ASSERT_EQ(load.size(), 12u);
        ASSERT_EQ(unload.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(h.loadIntervals[i], load[i]) << i;
            EXPECT_EQ(h.unloadIntervals[i], unload[i]) << i;
        }
        EXPECT_EQ(h.testType, row.type);
        // The judging controls and the interval label.
        for (int id : {S::kCheckCountLabel, S::kCheckCount, S::kCriterionLabel, S::kCriterion,
                       S::kStartJudgingLabel, S::kStartJudging, S::kReuseTimeLabel, S::kReuseTime})
            EXPECT_EQ(Ctl().IsVisible(id), judging) << id;
        EXPECT_EQ(Ctl().Text(S::kIntervalLabel),
                  judging ? "每次判稳时间(分钟)" : "每级加载时间(分钟)");
    }
    // None of the 22 choices and commits may raise a message box.
    EXPECT_TRUE(prompt.Boxes().empty());
}

// A user-defined entry keeps the typed grade count and interval, but still zeroes the three times
// under type 0, sets the type's sub-kind code and resets methodFlag to 0.
TEST_F(StandardForm, UserDefinedEntriesChangeOnlyWhatComesBeforeTheComparison) {
    struct Case {
        int type;
        const char* name;
        int subKind;
    };
    const Case cases[] = {{0, "竖向静载荷用户自定义试验", 0},
                          {1, "竖向抗拔用户自定义试验", 1},
                          {2, "水平静载用户自定义试验", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.OnTestType(S::kCompression + c.type, false);
        Type(form, S::kGrades, "12");
        Type(form, S::kLoadIntervalIds[5], "44");
        MarkKeptFields();
        // 7, so the check of 0 below shows that the entry reset it.
        doc.m_TestHeader.methodFlag = 7;
        Choose(form, S::kStandardList, IndexOf(c.name));
        EXPECT_EQ(Ctl().Text(S::kGrades), "12");
        EXPECT_EQ(Ctl().Text(S::kLoadIntervalIds[5]), "44");
        const bool compression = c.type == 0;
        EXPECT_EQ(Ctl().Text(S::kLastHold), compression ? "0" : "777");
        EXPECT_EQ(Ctl().Text(S::kStartJudging), compression ? "0" : "555");
        EXPECT_EQ(Ctl().Text(S::kReuseTime), compression ? "0" : "333");
        EXPECT_EQ(doc.m_TestHeader.subKindCode, c.subKind);
        EXPECT_EQ(doc.m_TestHeader.methodFlag, 0);
    }
}

// Choosing a type through the kCompression radio refills the list, selects that type's default
// entry, and sends exactly one kHintDataChanged with a null sender.
TEST_F(StandardForm, EachTypeFillsItsListSelectsItsEntryAndSetsTheDirection) {
    struct Case {
        int type;
        std::size_t entries;
        const char* selected;
        int direction;
    };
    // The order makes each direction check see a change: type 1 sets 2, type 0 sets it back to 1,
    // and type 2 must leave that 1.
    const Case cases[] = {
        {1, 3, "JGJ106-2014 单桩竖向抗拔静载试验", 2},
        {0, 20, "JGJ106-2014 单桩竖向抗压静载试验", 1},
        {2, 2, "JGJ94-94 单桩水平静载试验", 1}, // the horizontal type leaves the direction
    };
    // Registered as a view so that it records UpdateAllViews calls; it is removed before it goes
    // out of scope.
    test::HintSpy spy;
    doc.AddView(&spy);
    for (const Case& c : cases) {
        // Cleared per case so that each case must produce exactly its own single hint.
        spy.hints.clear();
        spy.senders.clear();
        Choose(form, S::kCompression, c.type);
        EXPECT_EQ(Ctl().Entries(S::kStandardList).size(), c.entries);
        EXPECT_EQ(Ctl().SelectedEntry(S::kStandardList), c.selected);
        EXPECT_EQ(doc.m_TestHeader.testDirection, c.direction);
        EXPECT_EQ(doc.GetProjectInfo().testDirection, c.direction);
        EXPECT_EQ(spy.hints, std::vector<std::intptr_t>{kHintDataChanged});
        EXPECT_EQ(spy.senders, std::vector<View*>{nullptr});
    }
    doc.RemoveView(&spy);
    // Checked with type 2, the last one chosen.
    EXPECT_FALSE(Ctl().IsEnabled(S::kHorizontal));
}

// Builds its own FormRig so that it sees the pane as it is constructed, without the fixture's
// host.
TEST_F(StandardForm, ThePaneStartsOnJgj106CompressionWithMaximumLoad1000Unmodified) {
    test::FormRig fresh;
    const FormControls& c = fresh.forms.Standard().Controls();
    EXPECT_EQ(c.SelectedEntry(S::kStandardList), "JGJ106-2014 单桩竖向抗压静载试验");
    EXPECT_EQ(c.Value(S::kCompression), 0);
    EXPECT_EQ(c.Text(S::kMaxLoad), "1000");
    EXPECT_EQ(c.Text(S::kGrades), "10");
    EXPECT_EQ(c.Text(S::kCriterion), "0.1");
    EXPECT_EQ(c.Text(S::kMaxLoadLabel), "最大载荷值(kN)");
    EXPECT_EQ(fresh.doc.m_TestHeader.testDirection, 1);
    // Filling the starting values must not mark the document.
    EXPECT_FALSE(fresh.doc.IsModified());
    EXPECT_TRUE(c.IsReadOnly(S::kLoadIntervalIds[0]));
    EXPECT_TRUE(c.IsReadOnly(S::kUnloadIntervalIds[0]));
}

// Each case writes type, standard and unit into the header and reloads; the controls must show
// them, and a commit must store the standard and type back unchanged.
TEST_F(StandardForm, ALoadShowsTheStoredTypeAndStandardAndTheUnitInTheLabel) {
    TEST_HEADER& h = doc.m_TestHeader;
    struct Case {
        int type;
        const char* standard;
        int unit;
        std::size_t entries;
        const char* label;
    };
    // The unknown text in the last case makes type 0's list 21 long, one more than its usual 20,
    // so the text is added as an entry and selected.
    const Case cases[] = {
        {1, "DB42/269-2003 单桩竖向抗拔静载试验(湖北省)", 1, 3, "最大载荷值(kPa)"},
        {2, "JGJ94-94 单桩水平静载试验", 0, 2, "最大载荷值(kN)"},
        // A text that no list holds is shown, and stored back, as it is.
        {0, "某地方标准 2020", 0, 21, "最大载荷值(kN)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        h.testType = static_cast<std::uint8_t>(c.type);
        Utf8ToField(h.testStandard, c.standard);
        h.loadUnit = static_cast<std::uint8_t>(c.unit);
        Reload();
        EXPECT_EQ(Ctl().Value(S::kCompression), c.type);
        EXPECT_EQ(Ctl().Entries(S::kStandardList).size(), c.entries);
        EXPECT_EQ(Ctl().SelectedEntry(S::kStandardList), c.standard);
        EXPECT_EQ(Ctl().Text(S::kMaxLoadLabel), c.label);
        // A reload must leave the stored unit as it was.
        EXPECT_EQ(h.loadUnit, c.unit);
        Commit();
        EXPECT_EQ(FieldToUtf8(h.testStandard), c.standard);
        EXPECT_EQ(h.testType, c.type);
    }
}

// stabilityJudging 1 means judging is off: the load hides the count and criterion pairs but keeps
// the start-judging and reuse-time pairs, unlike choosing a standard, which hides all eight.
TEST_F(StandardForm, ALoadShowsOrHidesTheFourJudgingControlsAndKeepsTheOthers) {
    TEST_HEADER& h = doc.m_TestHeader;
    h.stabilityJudging = 1;
    Reload();
    for (int id : {S::kCheckCountLabel, S::kCheckCount, S::kCriterionLabel, S::kCriterion})
        EXPECT_FALSE(Ctl().IsVisible(id)) << id;
    for (int id : {S::kStartJudgingLabel, S::kStartJudging, S::kReuseTimeLabel, S::kReuseTime})
        EXPECT_TRUE(Ctl().IsVisible(id)) << id;
    EXPECT_EQ(Ctl().Text(S::kIntervalLabel), "每级加载时间(分钟)");
    // Index 0 of kJudge turns judging on, as the stored 0 does.
    Choose(form, S::kJudge, 0);
    EXPECT_TRUE(Ctl().IsVisible(S::kCriterion));
    EXPECT_EQ(Ctl().Text(S::kIntervalLabel), "每次判稳时间(分钟)");
}

// Each bad text makes the commit fail with exactly one message naming the range and focus that
// field, and the header must stay byte-for-byte as first committed.
TEST_F(StandardForm, RangesFitTheHeaderFields) {
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // Each value lies just outside its field's range, e.g. 256 for 0..255 and 65536 for 0..65535;
    // 2147483648 does not fit an int, so it gets the plain integer message instead of a range.
    const Case cases[] = {
        {S::kGrades, "256", "请输入一个 0 至 255 之间的整数。"},
        {S::kFirstMultiple, "300", "请输入一个 0 至 255 之间的整数。"},
        {S::kCheckCount, "2500", "请输入一个 0 至 255 之间的整数。"},
        {S::kUnloadGrades, "-1", "请输入一个 0 至 255 之间的整数。"},
        {S::kCheckInterval, "1001", "请输入一个 0 至 1000 之间的整数。"},
        {S::kUnloadMinutes, "32768", "请输入一个 0 至 32767 之间的整数。"},
        {S::kStartJudging, "40000", "请输入一个 0 至 32767 之间的整数。"},
        {S::kLoadIntervalIds[3], "65536", "请输入一个 0 至 65535 之间的整数。"},
        {S::kUnloadIntervalIds[11], "70000", "请输入一个 0 至 65535 之间的整数。"},
        {S::kLastHold, "1000000", "请输入一个 0 至 999999 之间的整数。"},
        {S::kMaxLoad, "-5", "请输入一个 0 至 2147483647 之间的整数。"},
        {S::kMaxLoad, "2147483648", "请输入一个整数。"},
        {S::kCriterion, "0.1mm", "请输入一个数字。"},
    };
    // The first commit fixes the good header that every failing commit is compared against.
    Commit();
    const TEST_HEADER committed = doc.m_TestHeader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string good = Ctl().Text(c.field);
        Type(form, c.field, c.text);
        // A new prompt, so Messages() holds only this case's message.
        prompt = ScriptedPrompt{};
        Commit();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(host.focused.back(), c.field);
        EXPECT_EQ(std::memcmp(&committed, &doc.m_TestHeader, sizeof committed), 0);
        // Restores the good text so that the next case fails on its own field alone.
        Type(form, c.field, good);
    }
    // 65535 itself fits the unsigned 16-bit interval.
    Type(form, S::kLoadIntervalIds[3], "65535");
    Commit();
    EXPECT_EQ(doc.m_TestHeader.loadIntervals[3], 65535);
}

// Typing marks the document; the flag is then cleared by hand, and SaveToDocument writes maxLoad
// without setting it again.
TEST_F(StandardForm, EditsMarkTheDocumentButTheCommitDoesNot) {
    Type(form, S::kMaxLoad, "2000");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    form.SaveToDocument();
    EXPECT_EQ(doc.m_TestHeader.maxLoad, 2000);
    EXPECT_FALSE(doc.IsModified());
    Choose(form, S::kJudge, 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(StandardForm, AfterACommandWritesTheHeaderAReloadKeepsItFromStaleMembers) {
    // As the new-test wizard does: commit, write the scheme's fields, then have the settings
    // forms reload.
    Commit();
    TEST_HEADER& h = doc.m_TestHeader;
    h.maxLoad = 3600;
    h.loadGradeCount = 12;
    h.firstLoadMultiple = 3;
    h.loadIntervals[4] = 25;
    // The reload must copy the changed header into the form; otherwise the second commit would
    // write back what the form held after the first one and lose 3600, 12, 3 and 25.
    doc.UpdateAllViews(nullptr, kHintReloadSettings);
    Commit();
    EXPECT_EQ(h.maxLoad, 3600);
    EXPECT_EQ(h.loadGradeCount, 12);
    EXPECT_EQ(h.firstLoadMultiple, 3);
    EXPECT_EQ(h.loadIntervals[4], 25);
}

TEST_F(StandardForm, TheReuseTimeIsNeverStored) {
    Commit();
    const TEST_HEADER committed = doc.m_TestHeader;
    Type(form, S::kReuseTime, "99");
    Commit();
    // Typing 99 and committing must leave every byte of the header unchanged.
    EXPECT_EQ(std::memcmp(&committed, &doc.m_TestHeader, sizeof committed), 0);
    // A load does not bring it back from the file.
    Reload();
    EXPECT_EQ(Ctl().Text(S::kReuseTime), "99");
}

} // namespace
} // namespace kpx
