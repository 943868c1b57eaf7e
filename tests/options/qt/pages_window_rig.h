// The options dialog with its registered pages on a document, a recording frame and view, and
// scripted prompt, file and colour dialogs; helpers to reach a page and act as the user.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "options/color_chooser.h"
#include "options/qt/option_dialog_widget.h"
#include "options/qt/option_page_widget.h"
#include "options/qt/updown_page_widget.h"
#include "platform/file_dialog.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/options/option_rig.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx::test {

class PagesWindowTest : public testing::Test {
protected:
    PagesWindowTest() {
        EnsurePaintingApp();
        doc.AddView(&view);
        doc.SetPrompt(&prompt);
    }
    ~PagesWindowTest() override { doc.RemoveView(&view); }

    std::unique_ptr<COptionDialogWidget> Open(int group) {
        OptionDialogServices s;
        s.document = &doc;
        s.frame = &frame;
        s.prompt = &prompt;
        s.fileDialogs = &files;
        s.colorChooser = &colors;
        s.profile = &profile;
        auto dialog = std::make_unique<COptionDialogWidget>(s);
        dialog->Logic().m_nStartPage = group;
        dialog->Initialise();
        dialog->show();
        dialog->activateWindow();
        QApplication::processEvents();
        return dialog;
    }
    static OptionPageWidget& Select(COptionDialogWidget& dialog, OptionItemId item) {
        dialog.Tree()->setCurrentItem(dialog.Item(item));
        QApplication::processEvents();
        return *dialog.FrontPage();
    }
    // Replaces the box's text key by key, as typing does.
    static void TypeInto(QLineEdit* box, const char* text) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // One key event per character, with its text, so that Chinese characters type too.
        for (const QChar c : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }
    // A click on a check or radio's own label, near its left end.
    static void Click(QWidget* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // A click on the up (+1) or down (-1) button of an up-down control.
    static void ClickStep(PageUpDown* spin, int step) {
        ASSERT_NE(spin, nullptr);
        QTest::mouseClick(spin, Qt::LeftButton, {},
                          (step > 0 ? spin->UpRect() : spin->DownRect()).center());
    }
    // A choice in a list, as the user makes it.
    static void Choose(QComboBox* list, int index) {
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static bool SamePageSetup(const PAGE_SETUP& a, const PAGE_SETUP& b) {
        return a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight &&
               a.orientation == b.orientation && a.marginTop == b.marginTop &&
               a.marginBottom == b.marginBottom && a.marginLeft == b.marginLeft &&
               a.marginRight == b.marginRight && a.rowHeight == b.rowHeight &&
               a.pageNumberMode == b.pageNumberMode && a.firstPage == b.firstPage &&
               a.totalPages == b.totalPages && a.pageNumberFormat == b.pageNumberFormat &&
               a.pageNumberPosition == b.pageNumberPosition && a.printHeader == b.printHeader &&
               a.printFooter == b.printFooter && a.headerText == b.headerText &&
               a.footerText == b.footerText;
    }

    SavedExtendedDisplay savedSwitch;
    CTarnDoc doc;
    RecordingView view;
    RecordingFrame frame;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ScriptedColorChooser colors;
    MemoryProfile profile;
};

} // namespace kpx::test
