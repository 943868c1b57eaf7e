// The commands' side of the dialogs: each shown modally over its window, its member returned.
#include "curves/qt/qt_reading_edit_dialogs.h"

#include <functional>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "curves/qt/change_gap.h"
#include "curves/qt/one_number_dialog.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

class QtReadingEditDialogsTest : public ::testing::Test {
protected:
    // Declaration order builds the application before the window and the dialogs. The dialogs take
    // the window as parent and the fixture's prompt for their boxes.
    QtReadingEditDialogsTest() : app((test::EnsurePaintingApp(), 0)), dialogs(&window, prompt) {}

    void TearDown() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    // The user types text into the one edit and presses key; the preset it saw is kept.
    void TypeAndPress(const char* text, Qt::Key key) {
        // This replaces the modal run. It checks the parent, records the preset text and any unit
        // label, then opens the dialog without blocking. The dialog is driven by keys, and the
        // result is returned as exec() would return it.
        dialogs.SetRunner([this, text, key](QDialog& d) {
            auto& dialog = dynamic_cast<OneNumberDialog&>(d);
            EXPECT_EQ(dialog.parentWidget(), &window);
            seen = dialog.ValueEdit()->text();
            // Dialogs without a unit, such as the multiply one, have no unit label, so it is
            // tested before use.
            if (dialog.UnitLabel())
                unit = dialog.UnitLabel()->text();
            dialog.open();
            QTest::keyClicks(dialog.ValueEdit(), text);
            QTest::keyClick(dialog.ValueEdit(), key);
            return dialog.result();
        });
    }

    int app;
    QWidget window;
    ScriptedPrompt prompt;
    QtReadingEditDialogs dialogs;
    QString seen;
    QString unit;
};

// Return yields the typed value. Escape yields each command's cancel value: 0.0 for add, 1.0 for
// multiply, the preset 1.25 for move, and -1 for change value.
TEST_F(QtReadingEditDialogsTest, NumberDialogsReturnTheTypedValueOrTheirCancelValue) {
    TypeAndPress("0.004", Qt::Key_Return);
    EXPECT_EQ(dialogs.AddNum(-1.234), 0.004);
    EXPECT_EQ(seen, "-1.234");
    TypeAndPress("5", Qt::Key_Escape);
    EXPECT_EQ(dialogs.AddNum(-1.234), 0.0);

    TypeAndPress("2", Qt::Key_Return);
    EXPECT_EQ(dialogs.MulNum(-1.0), 2.0);
    EXPECT_EQ(seen, "-1");
    TypeAndPress("2", Qt::Key_Escape);
    EXPECT_EQ(dialogs.MulNum(-1.0), 1.0);

    TypeAndPress("3.5", Qt::Key_Return);
    EXPECT_EQ(dialogs.Moveto(1.25), 3.5);
    TypeAndPress("3.5", Qt::Key_Escape);
    EXPECT_EQ(dialogs.Moveto(1.25), 1.25);

    TypeAndPress("1200", Qt::Key_Return);
    EXPECT_EQ(dialogs.ChangeValue(800, "kPa"), 1200);
    EXPECT_EQ(seen, "800");
    EXPECT_EQ(unit, "kPa");
    TypeAndPress("1200", Qt::Key_Escape);
    EXPECT_EQ(dialogs.ChangeValue(800, "kN"), -1);
    EXPECT_EQ(unit, "kN");
}

// A typed value beyond the bound and one whose result the caller's check refuses both keep
// the add and move dialogs open with the bound's message, ready for retyping.
TEST_F(QtReadingEditDialogsTest, OutOfRangeValuesAndResultsKeepTheDialogOpen) {
    constexpr char kRange[] = "请输入一个 -1000000 至 1000000 之间的数字。";
    // This caller check refuses any result of 10 or more, so "12" and "999999" are turned back
    // even though they lie within the bound.
    const ResultCheck belowTen = [](double typed) { return typed < 10.0; };
    using Show = std::function<double(ReadingEditDialogs&)>;
    const Show add = [&](ReadingEditDialogs& d) { return d.AddNum(-1.0, belowTen); };
    const Show checkedMove = [&](ReadingEditDialogs& d) { return d.Moveto(3.0, belowTen); };
    const Show move = [](ReadingEditDialogs& d) { return d.Moveto(3.0); };
    struct Case {
        const char* name;
        Show show;
        const char* first;  // refused
        const char* second; // taken
        double value;
    };
    // Each second value is accepted, including exactly 1e6 and -1e6, so the bound is inclusive.
    const std::vector<Case> cases = {
        {"add, result refused", add, "12", "5", 5.0},
        {"add, typed beyond", add, "1e300", "-2", -2.0},
        {"move, result refused", checkedMove, "999999", "4.5", 4.5},
        {"move, typed beyond", move, "1e300", "1000000", 1e6},
        {"move, typed beyond below", move, "-1e300", "-1000000", -1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt boxes;
        boxes.Answer(IDOK);
        // A fresh prompt and set of dialogs per case keep the box count at exactly one.
        QtReadingEditDialogs shown(&window, boxes);
        bool openAfterRefusal = false;
        shown.SetRunner([&](QDialog& d) {
            auto& dialog = dynamic_cast<OneNumberDialog&>(d);
            dialog.open();
            QTest::keyClicks(dialog.ValueEdit(), c.first);
            QTest::keyClick(dialog.ValueEdit(), Qt::Key_Return);
            // This runs while the dialog is still driven. It must still be visible with the
            // refused text selected, so the second typing replaces it.
            openAfterRefusal = dialog.isVisible() && dialog.ValueEdit()->selectedText() == c.first;
            QTest::keyClicks(dialog.ValueEdit(), c.second);
            QTest::keyClick(dialog.ValueEdit(), Qt::Key_Return);
            return dialog.result();
        });
        EXPECT_EQ(c.show(shown), c.value);
        EXPECT_TRUE(openAfterRefusal);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kRange);
        EXPECT_EQ(boxes.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(boxes.Unexpected().empty());
    }
}

TEST_F(QtReadingEditDialogsTest, ChangeGapReportsWhetherOkWroteTheDocument) {
    CTarnDoc doc;
    // The same document serves both rounds. Escape runs first, so the preset 5 and the header's 0
    // are seen before OK writes 9 into both.
    for (const bool ok : {false, true}) {
        dialogs.SetRunner([ok](QDialog& d) {
            auto& gap = dynamic_cast<CChangeGap&>(d);
            gap.open();
            gap.LoadEdit(1)->setText("9");
            QTest::keyClick(gap.LoadEdit(1), ok ? Qt::Key_Return : Qt::Key_Escape);
            return gap.result();
        });
        EXPECT_EQ(dialogs.ChangeGap(doc), ok);
        EXPECT_EQ(doc.GetProjectInfo().loadIntervals[1], ok ? 9 : 5);
        EXPECT_EQ(doc.m_TestHeader.loadIntervals[1], ok ? 9 : 0);
    }
}

// No runner is set, so the call must run its own event loop. The zero-delay timer fires inside
// that loop, records the visible dialog's title and whether it is the active modal child of the
// window, and presses Escape.
TEST_F(QtReadingEditDialogsTest, ShowsEachDialogModallyUntilTheUserClosesIt) {
    window.show();
    QString modal; // the title of the dialog that was up
    bool wasModal = false;
    // Presses Escape in the dialog that is up once the loop runs.
    const auto escapeSoon = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                modal = d->windowTitle();
                wasModal = d->isModal() && QApplication::activeModalWidget() == d &&
                           d->parentWidget() == &window;
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
    };
    escapeSoon();
    EXPECT_EQ(dialogs.AddNum(2.0), 0.0);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(modal, "加上一个固定值");

    CTarnDoc doc;
    // Cleared so the second check can only pass on what the change-gap dialog itself reports.
    modal.clear();
    wasModal = false;
    escapeSoon();
    EXPECT_FALSE(dialogs.ChangeGap(doc));
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(modal, "修改采样间隔时间");
}

} // namespace
} // namespace kpx
