// What reaches the in-place editor other than plain keys: every way of pasting, and the
// full-width forms an input method types, all through the editor's character filter.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "grid/qt/inplace_edit_widget.h"
#include "tests/grid/qt/grid_widget_rig.h"

namespace kpx {
namespace {

void Commit(QWidget* editor, const QString& text) {
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
}

// An editor opened by Space on cell (3, 2), whose text "9" is all selected.
class EditorInputTest : public ::testing::Test {
protected:
    EditorInputTest() : rig(10, 4) {
        rig.grid->SetItemText(3, 2, "9");
        rig.grid->SetFocusCell(3, 2);
        rig.widget->setFocus();
        QTest::keyClick(rig.widget, Qt::Key_Space);
        editor = rig.widget->Editor();
        EXPECT_NE(editor, nullptr);
    }

    test::GridWidgetRig rig;
    InPlaceEditWidget* editor = nullptr;
};

TEST_F(EditorInputTest, EveryWayOfPastingGoesThroughTheFilter) {
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->selectedText(), "9");
    QGuiApplication::clipboard()->setText(QStringLiteral("2.2abc中文"));
    struct Way {
        const char* name;
        std::function<void()> paste;
    };
    const Way ways[] = {
        {"Shift+Insert", [&] { QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Ctrl+V", [&] { QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier); }},
        {"the editor's menu",
         [&] {
             std::unique_ptr<QMenu> menu(editor->CreateContextMenu());
             // The entry that shows the Paste shortcut, in whatever language.
             const QString shortcut =
                 QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
             QAction* paste = nullptr;
             for (QAction* action : menu->actions()) {
                 if (action->text().endsWith(QLatin1Char('\t') + shortcut)) {
                     paste = action;
                 }
             }
             ASSERT_NE(paste, nullptr);
             EXPECT_TRUE(paste->isEnabled());
             paste->trigger();
         }},
    };
    for (const Way& way : ways) {
        editor->selectAll();
        way.paste();
        EXPECT_EQ(editor->text(), "2.2") << way.name;
        EXPECT_EQ(editor->cursorPosition(), 3) << way.name;
    }
    // A paste at the caret adds what passes; text with nothing that passes changes nothing.
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(editor->text(), "2.22.2");
    QGuiApplication::clipboard()->setText(QStringLiteral("abc\b"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "2.22.2");
    EXPECT_FALSE(editor->acceptDrops());

    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(rig.grid->GetItemText(3, 2), "2.22.2");
}

TEST_F(EditorInputTest, FullWidthDigitsPointAndMinusBecomeTheirAsciiForms) {
    ASSERT_NE(editor, nullptr);
    Commit(editor, QStringLiteral("１．５"));
    EXPECT_EQ(editor->text(), "1.5");
    editor->home(false);
    Commit(editor, QStringLiteral("－"));
    EXPECT_EQ(editor->text(), "-1.5");
    // Typed on the keyboard of a full-width input mode, and pasted, alike.
    editor->end(false);
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("２"));
    QApplication::sendEvent(editor, &typed);
    QGuiApplication::clipboard()->setText(QStringLiteral("３−"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "-1.523-");
    // The ideographic full stop is no point.
    Commit(editor, QStringLiteral("。"));
    EXPECT_EQ(editor->text(), "-1.523-");
}

} // namespace
} // namespace kpx
