// The parameter views' table of hints: the plain function and the views on a document.
#include "forms/form_hints.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using A = FormAction;
// Single letters let each expected row read as five columns.
constexpr A N = A::None, S = A::Save, Q = A::QuietSave, L = A::Load, P = A::LoadProjectFields,
            D = A::Disable, E = A::Enable;

struct HintCase {
    std::intptr_t hint;
    bool withData;
    // There is one expected action per form, in the rig's form order.
    std::array<A, kFormCount> actions; // project, displacement, standard, load control, alarm
};

TEST(FormHints, EveryHintGivesEachFormItsAction) {
    // The project form alone reloads its project fields on hint 0. Hint 10 saves every form, and
    // hint 20 quietly saves the project and load control forms. Hint 30 reloads the three settings
    // forms, hints 50 and 55 disable and enable all forms, and hint 60 reloads all of them.
    const HintCase cases[] = {
        {0, false, {P, N, N, N, N}},
        {10, false, {S, S, S, S, S}},
        {20, false, {Q, N, N, Q, N}},
        {30, false, {N, N, L, L, L}},
        {50, false, {D, D, D, D, D}},
        {55, false, {E, E, E, E, E}},
        {60, false, {L, L, L, L, L}},
        // Values no sender gives a meaning to, and packed readings of a table edit.
        {5, false, {N, N, N, N, N}},
        {40, false, {N, N, N, N, N}},
        {(3 << 16) | 2, false, {N, N, N, N, N}},
        {(1 << 16) | 0xFFFF, false, {N, N, N, N, N}},
        // A dragged point of grade 0 at reading 0, 10, 20, 30, 50, 55, 60 carries the test
        // data: it is one reading, not a plain hint.
        {0, true, {N, N, N, N, N}},
        {10, true, {N, N, N, N, N}},
        {20, true, {N, N, N, N, N}},
        {30, true, {N, N, N, N, N}},
        {50, true, {N, N, N, N, N}},
        {55, true, {N, N, N, N, N}},
        {60, true, {N, N, N, N, N}},
        {(2 << 16) | 4, true, {N, N, N, N, N}},
    };
    // All five actions are compared at once, and the hint is reported when they differ.
    for (const HintCase& c : cases)
        EXPECT_EQ(FormActionsFor(c.hint, c.withData), c.actions)
            << "hint " << c.hint << (c.withData ? " with data" : "");
}

class FormViews : public ::testing::Test, protected test::FormRig {
protected:
    // Puts a value in one field of each form that its save writes and its load reverts.
    void TypeMarks() {
        // Each mark is a valid value in one field of each form, so every commit passes without a
        // box.
        Type(forms.Project(), CParaDialog::kBore, "177");
        Type(forms.Displacement(), CWeiYiDlg::GaugeId(7), "G7");
        Type(forms.Standard(), CShiYanDlg::kMaxLoad, "4321");
        Type(forms.LoadControl(), CHeZaiDlg::kPressurisingTime, "1234");
        Type(forms.Alarm(), CjiXianDlg::kFirstRatio, "9");
    }
    std::array<bool, kFormCount> Saved() const {
        const TEST_HEADER& h = doc.m_TestHeader;
        // GaugeId counts from 1, so the seventh gauge edit is stored in gaugeNo[6].
        return {h.cylinderBore == 177, std::strcmp(h.gaugeNo[6], "G7") == 0, h.maxLoad == 4321,
                h.maxPressurisingTime == 1234, h.ratio1 == 9};
    }
    // A form counts as reloaded when its edit no longer shows the typed mark.
    std::array<bool, kFormCount> Reloaded() {
        return {forms.Project().Controls().Text(CParaDialog::kBore) != "177",
                forms.Displacement().Controls().Text(CWeiYiDlg::GaugeId(7)) != "G7",
                forms.Standard().Controls().Text(CShiYanDlg::kMaxLoad) != "4321",
                forms.LoadControl().Controls().Text(CHeZaiDlg::kPressurisingTime) != "1234",
                forms.Alarm().Controls().Text(CjiXianDlg::kFirstRatio) != "9"};
    }
};

TEST_F(FormViews, Hint20CommitsTheProjectAndLoadControlFormsOnly) {
    TypeMarks();
    // Hint 20, the channel switch, commits only the project and load control forms.
    doc.UpdateAllViews(nullptr, kHintChannelsSwitched);
    EXPECT_EQ(Saved(), (std::array<bool, 5>{true, false, false, true, false}));
    // Hint 10 commits all five forms.
    doc.UpdateAllViews(nullptr, kHintCommitForms);
    EXPECT_EQ(Saved(), (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FormViews, AChannelSwitchTellsNoRefusalOfTheFormsItCommits) {
    test::FakeHost host;
    forms.LoadControl().SetHost(&host);
    const TEST_HEADER before = doc.m_TestHeader;
    Type(forms.LoadControl(), CHeZaiDlg::kPressurisingTime, "x");
    Type(forms.Project(), CParaDialog::kJackCount, "256");
    // The quiet save stores neither refused field, shows no box and moves no focus.
    doc.UpdateAllViews(nullptr, kHintChannelsSwitched);
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_TRUE(host.focused.empty());
    EXPECT_EQ(doc.m_TestHeader.maxPressurisingTime, before.maxPressurisingTime);
    EXPECT_EQ(doc.m_TestHeader.jackCount, before.jackCount);
    // The save tells them.
    prompt.Answer(IDOK);
    prompt.Answer(IDOK);
    doc.UpdateAllViews(nullptr, kHintCommitForms);
    // The project form's refusal is shown before the load control form's.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"请输入一个 0 至 255 之间的整数。", "请输入一个整数。"}));
    forms.LoadControl().SetHost(nullptr);
}

// A host that notes how many boxes were up when the focus came.
struct OrderHost : test::FakeHost {
    explicit OrderHost(const ScriptedPrompt& p) : prompt(p) {}
    // Each focus records how many boxes had been shown at that moment.
    void FocusControl(int id) override {
        FakeHost::FocusControl(id);
        boxesBefore.push_back(prompt.Boxes().size());
    }
    // This is a reference, so the prompt must outlive the host, as the fixture's prompt does.
    const ScriptedPrompt& prompt;
    std::vector<std::size_t> boxesBefore;
};

TEST_F(FormViews, ARefusalBringsItsFieldForwardBeforeItsMessage) {
    OrderHost project(prompt), load(prompt);
    forms.Project().SetHost(&project);
    forms.LoadControl().SetHost(&load);
    Type(forms.Project(), CParaDialog::kJackCount, "256");
    Type(forms.LoadControl(), CHeZaiDlg::kPressurisingTime, "x");
    prompt.Answer(IDOK);
    prompt.Answer(IDOK);
    doc.UpdateAllViews(nullptr, kHintCommitForms);
    // The project's field was focused before any box, and the load control field after exactly one
    // box. So each form brings its field forward before its own message.
    EXPECT_EQ(project.boxesBefore, (std::vector<std::size_t>{0}));
    EXPECT_EQ(load.boxesBefore, (std::vector<std::size_t>{1}));
    EXPECT_EQ(prompt.Boxes().size(), 2u);
    forms.Project().SetHost(nullptr);
    forms.LoadControl().SetHost(nullptr);
}

TEST_F(FormViews, Hint30ReloadsTheSettingsFormsAnd60ReloadsAll) {
    TypeMarks();
    // Hint 30 reloads the standard, load control and alarm forms, and leaves the project and
    // channels edits as typed.
    doc.UpdateAllViews(nullptr, kHintReloadSettings);
    EXPECT_EQ(Reloaded(), (std::array<bool, 5>{false, false, true, true, true}));
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    EXPECT_EQ(Reloaded(), (std::array<bool, 5>{true, true, true, true, true}));
}

TEST_F(FormViews, GradeZeroPointsWithTheTestDataDoNothingWhateverTheirValue) {
    TypeMarks();
    for (std::intptr_t hint : {kHintDataChanged, kHintCommitForms, kHintChannelsSwitched,
                               kHintReloadSettings, kHintDisableViews, kHintReloadForms})
        doc.UpdateAllViews(nullptr, hint, &doc.GetTestData());
    EXPECT_EQ(Saved(), (std::array<bool, 5>{}));
    EXPECT_EQ(Reloaded(), (std::array<bool, 5>{}));
    for (int i = 0; i < kFormCount; ++i)
        EXPECT_TRUE(forms.ViewAt(i).IsEnabled());
}

TEST_F(FormViews, Hints50And55DisableAndEnableEveryViewAndTouchNoForm) {
    int disabled = 0;
    // The counter goes up for each disable and down for each enable.
    for (int i = 0; i < kFormCount; ++i)
        forms.ViewAt(i).SetEnableHandler([&](bool on) { disabled += on ? -1 : 1; });
    TypeMarks();
    // UpdateAllViews skips the sending view, so only four of the five views are disabled.
    doc.UpdateAllViews(&forms.ViewAt(0), kHintDisableViews); // the sender hears nothing
    EXPECT_EQ(disabled, 4);
    EXPECT_TRUE(forms.ViewAt(0).IsEnabled());
    // With no sender, views 1 to 4 receive the hint again and stay disabled.
    doc.UpdateAllViews(nullptr, kHintDisableViews);
    for (int i = 1; i < kFormCount; ++i)
        EXPECT_FALSE(forms.ViewAt(i).IsEnabled()) << i;
    doc.UpdateAllViews(nullptr, kHintEnableViews);
    for (int i = 0; i < kFormCount; ++i)
        EXPECT_TRUE(forms.ViewAt(i).IsEnabled()) << i;
    // Disabling and enabling the views neither saves nor reloads any form.
    EXPECT_EQ(Saved(), (std::array<bool, 5>{}));
    EXPECT_EQ(Reloaded(), (std::array<bool, 5>{}));
}

TEST_F(FormViews, APlainDataChangeReloadsOnlyTheProjectFields) {
    TypeMarks();
    doc.GetProjectInfo().plateArea = 2.5;
    doc.UpdateAllViews(nullptr, kHintDataChanged);
    // The project block's plate area is shown with three decimals.
    EXPECT_EQ(forms.Project().Controls().Text(CParaDialog::kPlateArea), "2.500");
    // The bore mark in the project form survives, since this hint reloads only the project fields
    // such as the plate area.
    EXPECT_EQ(Reloaded(), (std::array<bool, 5>{}));
}

} // namespace
} // namespace kpx
