// The four one-number dialogs on screen: preset, typing, Enter and Escape, refused texts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "curves/qt/add_num_dialog.h"
#include "curves/qt/change_value_dialog.h"
#include "curves/qt/moveto_dialog.h"
#include "curves/qt/mul_num_dialog.h"
#include "platform/prompt.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"

namespace kpx {
namespace {

// One dialog as its caller sees it: made with a preset, read through its own accessor.
struct DialogCase {
    const char* name;
    // The prompt passed in receives any message box the dialog raises.
    std::function<std::unique_ptr<OneNumberDialog>(Prompt&)> make;
    const char* caption;
    std::vector<const char*> labels; // every static text, unit included
    const char* presetText;
    double cancelled; // the member after Cancel
    // Each case reads through its own class's accessor, so the check covers the value the caller
    // would get.
    std::function<double(const OneNumberDialog&)> result;
    const char* notANumber; // the refusal of "abc"
};

// The static_cast holds only because each case's `make` built a D.
template <typename D> double ValueOf(const OneNumberDialog& d) {
    return static_cast<const D&>(d).Value();
}

// Each call builds fresh dialogs' factories. The presets show the edit's formatting, for example
// -1.0 appears as "-1" and the integer load 400 as "400".
std::vector<DialogCase> Cases() {
    return {
        {"add_num_dialog",
         [](Prompt& p) { return std::make_unique<CAddNumDialog>(-1.23, p); },
         "加上一个固定值",
         {"请输入要加上的位移变化值", "(如果为负值表示减去一个固定值)", "mm"},
         "-1.23",
         0.0,
         ValueOf<CAddNumDialog>,
         "请输入一个数字。"},
        {"mul_num_dialog",
         [](Prompt& p) { return std::make_unique<CMulNumDialog>(-1.0, p); },
         "乘上一个固定值",
         {"请输入要乘上的倍数", "(如果为 -1 表示位移数据正负变换)"},
         "-1",
         1.0,
         ValueOf<CMulNumDialog>,
         "请输入一个数字。"},
        {"moveto_dialog",
         [](Prompt& p) { return std::make_unique<CMovetoDialog>(12.5, p); },
         "移动锁定点到新的位置",
         {"请输入新的位移值", "mm"},
         "12.5",
         12.5,
         ValueOf<CMovetoDialog>,
         "请输入一个数字。"},
        {"change_value_dialog",
         [](Prompt& p) { return std::make_unique<CChangeValueDialog>(400, "kPa", p); },
         "更改锁定点的荷载值",
         {"请输入新的荷载值", "kPa"},
         "400",
         -1.0,
         [](const OneNumberDialog& d) {
             // Load is an integer; it is widened so every case compares doubles, including the -1
             // cancel value.
             return static_cast<double>(static_cast<const CChangeValueDialog&>(d).Load());
         },
         "请输入一个整数。"},
    };
}

class NumberDialogsTest : public ::testing::Test {
protected:
    // The application must exist before any dialog is constructed in a test.
    NumberDialogsTest() { test::EnsurePaintingApp(); }

    // Only the fixture's prompt is checked here; tests that make their own ScriptedPrompt check it
    // themselves.
    void TearDown() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    // Shown and active, as exec() leaves it for the user.
    static void Show(QDialog& dialog) {
        // The focus and selection checks need the dialog active, as it would be under exec().
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
    }

    ScriptedPrompt prompt;
};

TEST_F(NumberDialogsTest, ShowsItsTextsAndThePresetSelectedSoTypingReplacesIt) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make(prompt);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        QStringList labels;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        // The count must match exactly, so no unlisted label may appear.
        EXPECT_EQ(labels.size(), static_cast<qsizetype>(c.labels.size()));
        for (const char* text : c.labels)
            EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
        EXPECT_EQ(dialog->OkButton()->text(), "确定");
        EXPECT_EQ(dialog->CancelButton()->text(), "取消");
        EXPECT_TRUE(dialog->OkButton()->isDefault());

        Show(*dialog);
        QLineEdit* edit = dialog->ValueEdit();
        EXPECT_EQ(edit->text(), c.presetText);
        EXPECT_EQ(edit->selectedText(), c.presetText);
        EXPECT_EQ(dialog->focusWidget(), edit);
        test::SaveScreenshot(*dialog, (std::string(c.name) + ".png").c_str());

        // The preset is fully selected, so "5" replaces it rather than appending. Return then
        // triggers the default OK, which hides the dialog and stores 5.
        QTest::keyClicks(edit, "5");
        EXPECT_EQ(edit->text(), "5");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(c.result(*dialog), 5.0);
        EXPECT_TRUE(prompt.Boxes().empty());
    }
}

TEST_F(NumberDialogsTest, EscapeCancelAndClosingLeaveTheCancelValue) {
    // Each of the three ways must reject. The case's member then holds its cancel value, whatever
    // was typed, e.g. the move dialog keeps its preset 12.5 and the add dialog gives 0.0.
    const std::vector<std::pair<const char*, std::function<void(OneNumberDialog&)>>> ways = {
        {"escape", [](OneNumberDialog& d) { QTest::keyClick(d.ValueEdit(), Qt::Key_Escape); }},
        {"cancel button",
         [](OneNumberDialog& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
        {"window closed", [](OneNumberDialog& d) { d.close(); }},
    };
    for (const DialogCase& c : Cases()) {
        for (const auto& [how, close] : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            auto dialog = c.make(prompt);
            Show(*dialog);
            QTest::keyClicks(dialog->ValueEdit(), "5"); // typed, never taken
            close(*dialog);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_EQ(c.result(*dialog), c.cancelled);
        }
    }
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(NumberDialogsTest, TextThatIsNoNumberKeepsTheDialogOpenWithTheMessage) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A dialog-specific prompt with one scripted OK answers the single refusal box expected.
        ScriptedPrompt boxes;
        boxes.Answer(IDOK);
        auto dialog = c.make(boxes);
        Show(*dialog);
        // The value is read before typing, so the refusal can be shown to leave it untouched.
        const double preset = c.result(*dialog);
        QLineEdit* edit = dialog->ValueEdit();
        QTest::keyClicks(edit, "abc");
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.notANumber);
        EXPECT_EQ(boxes.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), "abc"); // ready for retyping
        EXPECT_EQ(c.result(*dialog), preset);

        // Retyped, the same dialog accepts.
        QTest::keyClicks(edit, "7");
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(c.result(*dialog), 7.0);
        EXPECT_TRUE(boxes.Unexpected().empty());
    }
}

TEST_F(NumberDialogsTest, LoadOutsideOneTo100000IsRefusedByItsRange) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The range bounds 1 and 100000 are accepted; 0, 100001 and -3 just outside or below are
    // refused.
    for (const Case& c : std::vector<Case>{
             {"0", false}, {"100001", false}, {"-3", false}, {"100000", true}, {"1", true}}) {
        SCOPED_TRACE(c.text);
        ScriptedPrompt boxes;
        // OK is scripted only where a refusal box is expected.
        if (!c.accepted)
            boxes.Answer(IDOK);
        CChangeValueDialog dialog(0, "kN", boxes);
        Show(dialog);
        EXPECT_EQ(dialog.UnitLabel()->text(), "kN");
        QTest::keyClicks(dialog.ValueEdit(), c.text);
        // The keypad Enter key is used here, so it must accept just as Return does.
        QTest::keyClick(dialog.ValueEdit(), Qt::Key_Enter);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(dialog.Load(), std::stoi(c.text));
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, "请输入一个 1 至 100000 之间的整数。");
            // After a refusal, Load still holds the preset 0.
            EXPECT_EQ(dialog.Load(), 0);
        }
        EXPECT_TRUE(boxes.Unexpected().empty());
    }
}

} // namespace
} // namespace kpx
