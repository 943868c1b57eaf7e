// DataExchange moves members to and from Qt controls, refuses bad fields with the message,
// the focus back and the member kept, and the guard hides the dialog's own writes.
#include "platform/qt/qt_data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

// Types text as key presses that carry it, as an input method delivers Chinese.
void Type(QLineEdit* edit, const QString& text) {
    // Each character goes out as a KeyPress carrying only its text, with no key code, so the edit
    // inserts it as typed input and any input limit on the edit applies one character at a time.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// A small dialog: a load box, a ratio box, a name box, a check box, three radios, a list.
struct Form : test::QtAppUser {
    // Adding the controls to the layout makes them the dialog's children, and the dialog deletes
    // them. Waiting for the window to become active lets the refusal test check where the focus
    // went.
    Form() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w :
             std::initializer_list<QWidget*>{load, ratio, name, unit, check, r0, r1, r2, combo})
            layout->addWidget(w);
        // There are three entries, so use = 2 picks the last one, "上拔测试".
        combo->addItems({"未用", "沉降测试", "上拔测试"});
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
    }

    // With save false, the members are written into the controls; with true, they are read back.
    // The order of the calls matters: once a field is refused, the fields after it are not taken,
    // and the call returns false.
    bool Exchange(bool save) {
        return UpdateData(save, prompt, state, [this](DataExchange& dx) {
            // The range 1 to 100000 includes both ends, so "0" is refused with the range message
            // and " 100000 " is taken.
            dx.Text(load, loadValue, 1, 100000);
            dx.Text(ratio, ratioValue);
            // The 15 counts GBK bytes, where a Chinese character takes two. Seven characters make
            // 14 bytes, and an eighth would make 16.
            dx.Text(name, nameValue, 15);
            dx.Text(unit, unitValue);
            dx.Check(check, checked);
            // mode is the index of the checked radio in this list, and -1 means none is checked.
            dx.Radio({r0, r1, r2}, mode);
            dx.ComboIndex(combo, use);
        });
    }

    // dialog is declared before the control pointers, so it exists before the controls are
    // created.
    QDialog dialog;
    QLineEdit* load = new QLineEdit;
    QLineEdit* ratio = new QLineEdit;
    QLineEdit* name = new QLineEdit;
    QLabel* unit = new QLabel;
    QCheckBox* check = new QCheckBox("S1");
    QRadioButton* r0 = new QRadioButton("根据荷载");
    QRadioButton* r1 = new QRadioButton("根据位移");
    QRadioButton* r2 = new QRadioButton("自由标记");
    QComboBox* combo = new QComboBox;
    // Boxes() lists each message box requested, with its text, caption and flags.
    ScriptedPrompt prompt;
    // Shared with the change handlers: IsExchanging() tells them a write comes from the exchange.
    ExchangeState state;

    // These starting values make the first write show "500", "1.5", a checked box, r1 and the last
    // list entry.
    int loadValue = 500;
    double ratioValue = 1.5;
    std::string nameValue = "锚桩1";
    std::string unitValue = "kN";
    int checked = 1;
    int mode = 1;
    int use = 2;
};

TEST(DataExchange, WritesMembersIntoControlsAndReadsThemBack) {
    Form f;
    ASSERT_TRUE(f.Exchange(false));
    EXPECT_EQ(f.load->text(), "500");
    EXPECT_EQ(f.ratio->text(), "1.5");
    EXPECT_EQ(f.name->text(), "锚桩1");
    EXPECT_EQ(f.unit->text(), "kN");
    EXPECT_TRUE(f.check->isChecked());
    EXPECT_TRUE(f.r1->isChecked());
    EXPECT_EQ(f.combo->currentText(), "上拔测试");

    // The surrounding spaces are ignored, and the upper bound itself is accepted.
    f.load->setText(" 100000 ");
    // ratio has no range, so a negative value is taken.
    f.ratio->setText("-0.25");
    f.name->setText("试桩");
    f.check->setChecked(false);
    f.r2->setChecked(true);
    f.combo->setCurrentIndex(0);
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_EQ(f.loadValue, 100000);
    EXPECT_DOUBLE_EQ(f.ratioValue, -0.25);
    EXPECT_EQ(f.nameValue, "试桩");
    EXPECT_EQ(f.checked, 0);
    EXPECT_EQ(f.mode, 2);
    EXPECT_EQ(f.use, 0);
    EXPECT_TRUE(f.prompt.Boxes().empty());
}

TEST(DataExchange, ARefusedFieldShowsTheMessageGetsTheFocusKeepsItsMemberAndEndsThePass) {
    // An empty text counts as not an integer, not as zero.
    struct Case {
        const char* loadText;
        std::string message;
    } cases[] = {
        {"12a", "请输入一个整数。"},
        {"0", "请输入一个 1 至 100000 之间的整数。"},
        {"", "请输入一个整数。"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Form, so exactly one box is expected.
        Form f;
        ASSERT_TRUE(f.Exchange(false));
        // The focus starts elsewhere, so the final check shows that the refusal moved it to the
        // load box.
        f.ratio->setFocus();
        f.load->setText(c.loadText);
        f.ratio->setText("2.5"); // comes after the refused field: not taken
        EXPECT_FALSE(f.Exchange(true));
        ASSERT_EQ(f.prompt.Boxes().size(), 1u) << c.loadText;
        EXPECT_EQ(f.prompt.Boxes()[0].text, c.message);
        EXPECT_EQ(f.prompt.Boxes()[0].caption, "");
        EXPECT_EQ(f.prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(f.loadValue, 500);
        EXPECT_DOUBLE_EQ(f.ratioValue, 1.5);
        EXPECT_EQ(f.dialog.focusWidget(), f.load);
        // The whole refused text is selected so the user can type over it.
        EXPECT_EQ(f.load->selectedText(), c.loadText);
    }
}

TEST(DataExchange, TextLimitsCountGbkBytesBothWays) {
    Form f;
    ASSERT_TRUE(f.Exchange(false));
    // Typing stops at the limit on a character boundary: 7 characters are 14 bytes.
    f.name->clear();
    // The eighth character would bring the text to 16 bytes, so it is dropped. Then 'a' fills the
    // 15th byte and 'b' is dropped.
    Type(f.name, "一二三四五六七八");
    EXPECT_EQ(f.name->text(), "一二三四五六七");
    Type(f.name, "ab");
    EXPECT_EQ(f.name->text(), "一二三四五六七a");
    // A paste in the middle keeps what fits of it and the text after the cursor.
    f.name->setText("甲乙");
    f.name->setCursorPosition(1);
    // With 甲 and 乙 the text holds 4 bytes, which leaves room for 11. Five characters (10 bytes)
    // fit, and 乙 stays after them.
    f.name->insert("一二三四五六七八");
    EXPECT_EQ(f.name->text(), "甲一二三四五乙");
    f.name->setText("一二三四五六七a");
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_EQ(f.nameValue, "一二三四五六七a");

    // A text set around the limit is refused on reading.
    QLineEdit plain;
    std::string value = "old";
    // This edit never went through a write exchange, so nothing stops a 16-byte text. The check
    // made on reading still refuses it.
    plain.setText("一二三四五六七八");
    // This is used directly, with no UpdateData and no ExchangeState.
    DataExchange dx(true, f.prompt);
    dx.Text(&plain, value, 15);
    EXPECT_FALSE(dx.Ok());
    EXPECT_EQ(value, "old");
    EXPECT_EQ(f.prompt.Boxes().back().text, "输入的字符请不要多于 15 个。");
}

TEST(DataExchange, TheSeparateRangeStepLeavesTheValueInItsMember) {
    Form f;
    QLineEdit ratio;
    ratio.setText("5");
    unsigned value = 150;
    DataExchange dx(true, f.prompt);
    // Text stores 5 in value before any range is checked.
    dx.Text(&ratio, value);
    // MinMax checks the value already read: 5 is below 10, so it is refused, but the member still
    // holds 5.
    dx.MinMax(static_cast<long long>(value), 10, 1000);
    EXPECT_FALSE(dx.Ok());
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(f.prompt.Boxes().back().text, "请输入一个 10 至 1000 之间的整数。");
}

TEST(DataExchange, RadioGroupsAndListsTakeNoneAsMinusOne) {
    Form f;
    f.mode = -1;
    f.use = -1;
    // Set beforehand so that writing -1 must clear it.
    f.r2->setChecked(true);
    ASSERT_TRUE(f.Exchange(false));
    EXPECT_FALSE(f.r0->isChecked() || f.r1->isChecked() || f.r2->isChecked());
    EXPECT_EQ(f.combo->currentIndex(), -1);
    // With no radio checked, reading overwrites this 7 with -1.
    f.mode = 7;
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_EQ(f.mode, -1);
    EXPECT_EQ(f.use, -1);
    // The radios are still exclusive afterwards.
    f.r0->click();
    // Clicking r1 must uncheck r0, so clearing the group did not break its exclusivity.
    f.r1->click();
    EXPECT_FALSE(f.r0->isChecked());
}

TEST(DataExchange, ListsByTextAndTriStateChecks) {
    Form f;
    QComboBox fixed;
    fixed.addItems({"Times New Roman", "宋体", "宋体-18030"});
    QComboBox editable;
    editable.setEditable(true);
    editable.addItems({"10", "12"});
    QCheckBox tri;
    struct Case {
        std::string text;
        QString fixedShows;
        QString editableShows;
    } cases[] = {
        {"宋体", "宋体", "宋体"},
        {"times", "Times New Roman", "times"}, // a list picks the first entry so beginning
        {"楷体", "", "楷体"},
    };
    for (Case c : cases) {
        DataExchange write(false, f.prompt);
        // Separate copies, so each combo starts from the same text.
        std::string a = c.text, b = c.text;
        write.ComboText(&fixed, a);
        write.ComboText(&editable, b);
        EXPECT_EQ(fixed.currentText(), c.fixedShows) << c.text;
        EXPECT_EQ(editable.currentText(), c.editableShows) << c.text;
        DataExchange read(true, f.prompt);
        read.ComboText(&editable, b);
        EXPECT_EQ(b, c.editableShows.toStdString());
    }
    // 2 stands for the partial state. It is written as PartiallyChecked and read back as 2,
    // although tri was never set up as tristate.
    int state = 2;
    DataExchange write(false, f.prompt);
    write.Check(&tri, state);
    EXPECT_EQ(tri.checkState(), Qt::PartiallyChecked);
    state = 0;
    DataExchange read(true, f.prompt);
    read.Check(&tri, state);
    EXPECT_EQ(state, 2);
}

TEST(DataExchange, ChangeHandlersIgnoreWhatTheDialogWritesItself) {
    Form f;
    int acted = 0;
    auto handler = [&] {
        if (f.state.IsExchanging())
            return;
        ++acted;
    };
    QObject::connect(f.load, &QLineEdit::textChanged, handler);
    QObject::connect(f.r0, &QRadioButton::toggled, handler);
    QObject::connect(f.combo, &QComboBox::currentIndexChanged, handler);
    // With mode = 0, the write toggles r0, changes the load text and moves the combo index. All
    // three signals fire inside the exchange and are ignored.
    f.mode = 0;
    ASSERT_TRUE(f.Exchange(false));
    EXPECT_EQ(acted, 0);
    EXPECT_FALSE(f.state.IsExchanging());
    // The cursor sits after "500", so the text becomes "5007".
    QTest::keyClicks(f.load, "7");
    EXPECT_EQ(acted, 1) << "the user's typing is acted on";
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_EQ(f.loadValue, 5007);
    {
        ExchangeGuard outer(f.state);
        { ExchangeGuard inner(f.state); }
        EXPECT_TRUE(f.state.IsExchanging()) << "guards nest";
    }
    EXPECT_FALSE(f.state.IsExchanging());
}

} // namespace
} // namespace kpx
