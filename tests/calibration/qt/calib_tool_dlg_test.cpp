// The calibration-table dialog on screen: its controls, the cell editor, the type, the command.
#include "calibration/qt/calib_tool_dlg.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "calibration/calib_header.h"
#include "calibration/calib_texts.h"
#include "calibration/qt/calib_qt_tool.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/qt/qt_file_dialogs.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"

namespace kpx {
namespace {

class CalibDialogTest : public ::testing::Test {
protected:
    // The constructor creates the painting application before any widget. The folder name carries
    // the process id, so test processes running side by side never share a folder. The dialog is
    // built last and keeps references to prompt and dialogs; both are declared above it, so they
    // exist by then.
    CalibDialogTest() {
        test::EnsurePaintingApp();
        dir = std::filesystem::temp_directory_path() /
              ("kpx_calib_dlg_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dialog = std::make_unique<CLvDingToolDlg>(dir.string(), prompt, dialogs);
    }
    // The dialog is reset before the folder is removed, so it is gone before its folder
    // disappears. The error_code overload of remove_all reports a failure in ec instead of
    // throwing from a destructor.
    ~CalibDialogTest() override {
        dialog.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Every box the dialog raised must have met a queued answer, and every queued answer must have
    // been used. The streamed front() is only evaluated when the list is not empty, so it never
    // reads an empty list.
    void TearDown() override {
        EXPECT_TRUE(prompt.Unexpected().empty()) << prompt.Unexpected().front().text;
        EXPECT_TRUE(prompt.AllAnswersUsed());
    }

    // Waiting for activation lets later key clicks reach the focused control. A failed ASSERT here
    // returns from Show only; the calling test goes on with the failure recorded.
    void Show() {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Parameters typed and button 1305 pressed.
    void MakeRows(const char* range, const char* interval) {
        // "W-07" is the number the later tests expect back, both as field text and as the saved
        // file's name.
        QTest::keyClicks(dialog->NumberEdit(), "W-07");
        dialog->DateEdit()->setText(QStringLiteral("2024年5月18日")); // no key for 年
        QTest::keyClicks(dialog->RangeEdit(), range);
        QTest::keyClicks(dialog->IntervalEdit(), interval);
        // Pressing the button turns the typed range and interval into rows.
        QTest::mouseClick(dialog->NewEntriesButton(), Qt::LeftButton);
    }
    // Mouse events are sent to the viewport, so cells are located in viewport coordinates.
    QPoint CellCentre(int row, int column) const {
        return dialog->List()->visualItemRect(dialog->List()->item(row, column)).center();
    }
    // What a mouse sends: a click, then the second press as a double click, and its release.
    void DoubleClick(int row, int column) {
        QWidget* viewport = dialog->List()->viewport();
        const QPoint at = CellCentre(row, column);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // Replaces the editor's text as a user does: select all, type.
    void Type(const QString& text) {
        QLineEdit* edit = dialog->CellEdit();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    // The item is dereferenced without a check, so the row must already exist, for example after
    // MakeRows.
    QString Cell(int row, int column) const { return dialog->List()->item(row, column)->text(); }
    QString Header(int column) const {
        return dialog->List()->horizontalHeaderItem(column)->text();
    }

    // These are declared before dialog, so they outlive it and its references stay valid.
    std::filesystem::path dir;
    ScriptedPrompt prompt;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<CLvDingToolDlg> dialog;
};

// Checks the initial texts, column layout and fonts, then the rows that new entries produce.
TEST_F(CalibDialogTest, ControlsAndTheReportList) {
    EXPECT_EQ(dialog->windowTitle(), "率定表工具");
    EXPECT_TRUE(dialog->TypeRadio(0)->isChecked());
    EXPECT_EQ(dialog->TypeRadio(0)->text(), "位移率定表");
    EXPECT_EQ(dialog->TypeRadio(1)->text(), "千斤顶率定表");
    EXPECT_TRUE(dialog->SourceRadio(0)->isChecked());
    EXPECT_EQ(dialog->SourceRadio(0)->text(), "新建率定表");
    EXPECT_EQ(dialog->SourceRadio(1)->text(), "查看或修改已有率定表");
    EXPECT_EQ(dialog->RangeLabel()->text(), "位移表最大量程(mm):");
    EXPECT_EQ(dialog->IntervalLabel()->text(), "率 定 间 隔(mm):");
    EXPECT_EQ(dialog->NewEntriesButton()->text(), "新建表项");
    EXPECT_EQ(dialog->CancelButton()->text(), "取消");

    QTableWidget* list = dialog->List();
    EXPECT_EQ(list->columnCount(), 3);
    EXPECT_EQ(Header(0), "序号");
    EXPECT_EQ(Header(1), "位移(mm)");
    EXPECT_EQ(Header(2), "频率(HZ)");
    EXPECT_EQ(list->horizontalHeader()->sectionSize(1), 114);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(2), 114);
    EXPECT_TRUE(list->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->font().pixelSize(), 15);
    EXPECT_EQ(list->font().weight(), QFont::Normal);

    Show();
    // A range of 10 and an interval of 2.5 give 10 / 2.5 + 1 = 5 rows: 0, 2.5, 5, 7.5 and 10. Each
    // is shown with two decimals.
    MakeRows("10", "2.5");
    ASSERT_EQ(list->rowCount(), 5);
    const char* values[] = {"0.00", "2.50", "5.00", "7.50", "10.00"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(Cell(r, 0), QString::number(r + 1));
        EXPECT_EQ(Cell(r, 1), values[r]);
        EXPECT_EQ(Cell(r, 2), "");
        // Only column 1 is checked for alignment; the number column and the empty column 2 are
        // not.
        EXPECT_EQ(list->item(r, 1)->textAlignment(), int(Qt::AlignCenter));
    }
    // Making rows alone does not mark the table as modified.
    EXPECT_FALSE(dialog->State().IsModified());
}

TEST_F(CalibDialogTest, ADoubleClickEditsACell) {
    Show();
    MakeRows("10", "2.5");
    QLineEdit* edit = dialog->CellEdit();

    // The row number does not edit.
    DoubleClick(1, 0);
    EXPECT_FALSE(edit->isVisible());

    // Column 0 is refused, but columns 1 and 2 open the editor over the cell.
    DoubleClick(1, 1);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "2.50");
    // The cursor is at the end of "2.50", position 4, with no selection, which is why Type starts
    // with Ctrl+A.
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->maxLength(), 125);
    EXPECT_TRUE(dialog->List()
                    ->visualItemRect(dialog->List()->item(1, 1))
                    .contains(edit->geometry().center()));
    Type("1.5");
    // A click elsewhere commits; column 1 takes two decimals.
    QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {}, CellCentre(3, 0));
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Cell(1, 1), "1.50");
    // Only a committed change sets the modified flag.
    EXPECT_TRUE(dialog->State().IsModified());

    // Column 2 keeps the text; Enter commits and leaves the dialog open.
    DoubleClick(1, 2);
    ASSERT_TRUE(edit->isVisible());
    Type("1.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Cell(1, 2), "1.5");
    EXPECT_TRUE(dialog->isVisible());
    // After Enter, focus goes back to the list, not to the dialog's default button.
    EXPECT_TRUE(dialog->List()->hasFocus());
}

TEST_F(CalibDialogTest, ANonNumberIsRefusedByEnterAndByOkTheCellKeepsItsText) {
    Show();
    MakeRows("10", "2.5");
    QLineEdit* edit = dialog->CellEdit();
    DoubleClick(1, 1);
    ASSERT_TRUE(edit->isVisible());
    Type("abc");
    // Answers are queued before the action that raises the box; the scripted prompt hands them out
    // in order.
    prompt.Answer(IDOK);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个数字。");
    EXPECT_FALSE(edit->isVisible());
    // After the refusal the editor is closed, and the cell and flag keep their old state.
    EXPECT_EQ(Cell(1, 1), "2.50");
    EXPECT_FALSE(dialog->State().IsModified());

    // The dialog's OK with the editor still open stops at the refusal: no save question.
    DoubleClick(2, 1);
    // "1e400" has the form of a number but lies beyond the range of a double, and it is refused
    // like "abc".
    Type("1e400");
    prompt.Answer(IDOK);
    // accept() is called directly, taking the same path as the OK button.
    dialog->accept();
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[1].text, "请输入一个数字。");
    EXPECT_EQ(Cell(2, 1), "5.00");
    EXPECT_TRUE(dialog->isVisible());
    // No save question follows the refusal, and the dialog stays open.
    EXPECT_TRUE(prompt.Unexpected().empty());
}

TEST_F(CalibDialogTest, F2EditsTheCurrentCellEscCancelsTabCommits) {
    Show();
    MakeRows("10", "2.5");
    QTableWidget* list = dialog->List();
    QLineEdit* edit = dialog->CellEdit();
    list->setFocus();
    list->setCurrentCell(2, 2);
    // F2 opens the editor on the list's current cell, and the state records that row and column.
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(dialog->State().EditRow(), 2);
    EXPECT_EQ(dialog->State().EditColumn(), 2);
    Type("1702.7");

    // Esc ends the edit only: the cell, the flag and the dialog stay.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    // The typed "1702.7" is dropped; column 2 stays empty.
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_FALSE(dialog->State().IsModified());
    EXPECT_TRUE(dialog->isVisible());

    // On the row number F2 edits column 1; Tab leaves the editor with the text committed.
    list->setCurrentCell(3, 0);
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(dialog->State().EditColumn(), 1);
    Type("7.5");
    // Tab commits like Enter, and "7.5" is formatted to two decimals.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Cell(3, 1), "7.50");
    EXPECT_TRUE(dialog->State().IsModified());

    // Esc outside the editor is the dialog's Cancel: closed without a question.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The table is modified here, yet Cancel raises no box at all.
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(CalibDialogTest, TheJackTypeRelabelsFieldsAndColumns) {
    Show();
    // With no rows, switching type asks nothing and relabels at once.
    QTest::mouseClick(dialog->TypeRadio(1), Qt::LeftButton);
    EXPECT_TRUE(prompt.Boxes().empty()) << "an empty list changes without a question";
    EXPECT_TRUE(dialog->TypeRadio(1)->isChecked());
    EXPECT_EQ(dialog->RangeLabel()->text(), "位移表最大量程(KN)");
    EXPECT_EQ(dialog->IntervalLabel()->text(), "率定间隔(KN)");
    EXPECT_EQ(Header(1), "荷载(KN)");
    EXPECT_EQ(Header(2), "压强(Mpa)");
    test::SaveScreenshot(*dialog, "calib_jack_empty.png");

    // Back with rows: No keeps the jack table and its radio.
    MakeRows("3000", "1000");
    ASSERT_EQ(dialog->List()->rowCount(), 4);
    // No leaves everything as it was: the jack radio, the rows and the number.
    prompt.Answer(IDNO);
    QTest::mouseClick(dialog->TypeRadio(0), Qt::LeftButton);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, kAskCalibToDisplacement);
    EXPECT_TRUE(dialog->TypeRadio(1)->isChecked());
    EXPECT_EQ(dialog->List()->rowCount(), 4);
    EXPECT_EQ(dialog->NumberEdit()->text(), "W-07");

    // Yes clears the rows and the number field and brings back the displacement labels.
    prompt.Answer(IDYES);
    QTest::mouseClick(dialog->TypeRadio(0), Qt::LeftButton);
    EXPECT_TRUE(dialog->TypeRadio(0)->isChecked());
    EXPECT_EQ(dialog->List()->rowCount(), 0);
    EXPECT_EQ(dialog->NumberEdit()->text(), "");
    EXPECT_EQ(dialog->RangeLabel()->text(), "位移表最大量程(mm)");
    EXPECT_EQ(Header(1), "位移(mm)");
    // After the switch back, the column widths differ from the 114 each that the initial layout
    // had.
    EXPECT_EQ(dialog->List()->horizontalHeader()->sectionSize(1), 120);
    EXPECT_EQ(dialog->List()->horizontalHeader()->sectionSize(2), 121);
}

TEST_F(CalibDialogTest, AnOpenedTableHidesTheButtonAndShowsItsRows) {
    const auto path = dir / "W-07.wld";
    // The shared data file is copied into the test folder, so opening or saving it never touches
    // the original. __FILE__ climbs three levels up to tests/, then goes into data/calib.
    std::filesystem::copy_file(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
            "calib" / "W-07.wld",
        path, std::filesystem::copy_options::overwrite_existing);
    Show();
    // The scripted file dialog returns this path when the source radio asks for a file.
    dialogs.Answer(path.string());
    QTest::mouseClick(dialog->SourceRadio(1), Qt::LeftButton);
    EXPECT_TRUE(dialog->SourceRadio(1)->isChecked());
    EXPECT_FALSE(dialog->NewEntriesButton()->isVisible());
    EXPECT_EQ(dialog->NumberEdit()->text(), "W-07");
    EXPECT_EQ(dialog->DateEdit()->text(), "2024年5月18日");
    ASSERT_EQ(dialog->List()->rowCount(), 5);
    EXPECT_EQ(Cell(4, 1), "10.00");
    EXPECT_EQ(Cell(1, 2), "1611.0");
    // The row is selected only for the screenshot.
    dialog->List()->selectRow(2);
    test::SaveScreenshot(*dialog, "calib_displacement_opened.png");

    // OK on an unmodified opened table closes without a question.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Opening an existing table shows the folder as the program's open dialog does: Chinese
// titles, sizes in 字节, types after the extension, dates in the Chinese short form, and
// every column whole.
TEST_F(CalibDialogTest, TheOpenDialogListsTheFolderInChineseWithWholeColumns) {
    // A 157-byte file gives a known size text. The long second name exercises the column widths.
    std::ofstream(dir / "W-07.wld", std::ios::binary) << std::string(157, 'x');
    std::ofstream(dir / "位移计纯文本率定表档案.wld", std::ios::binary) << "1\n";
    // The real Qt file dialogs are used here instead of the scripted ones, with a tool of its own.
    QtFileDialogs real;
    CLvDingToolDlg tool(dir.string(), prompt, real);
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
    bool looked = false;
    // The click at the end blocks in the file dialog's modal loop. A zero-delay timer runs this
    // lambda inside that loop, while the dialog is active. ASSERTs here return from the lambda
    // only, leaving looked false for the final check.
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        // Detail mode shows the four columns checked below.
        files->setViewMode(QFileDialog::Detail);
        // A failed lookup of the "treeView" child ends the check through the ASSERT.
        auto* view = files->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        // The folder is read on another thread; the sizes and dates come with it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }));
        // A short extra wait gives the model time after the rows appear.
        QTest::qWait(50);
        const QModelIndex folder = view->rootIndex();
        const QStringList titles = {"名称", "大小", "类型", "修改日期"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        // This matches a four-digit year, month and day separated by slashes, then hours and
        // minutes.
        const QRegularExpression chineseDate(
            QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{2}:\\d{2}$"));
        QHeaderView* header = view->header();
        for (int r = 0; r < 2; ++r) {
            const QString name = model->index(r, 0, folder).data().toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(model->index(r, 2, folder).data().toString(), "WLD 文件");
            // Only W-07.wld has a known size; the other file holds two bytes.
            if (name == "W-07.wld") {
                EXPECT_EQ(model->index(r, 1, folder).data().toString(), "157 字节");
            }
            const QString date = model->index(r, 3, folder).data().toString();
            EXPECT_TRUE(chineseDate.match(date).hasMatch()) << date.toStdString();
            for (int c = 0; c < 4; ++c) {
                const QModelIndex cell = model->index(r, c, folder);
                // Each cell's size hint must fit its section, so no text is cut.
                EXPECT_LE(view->sizeHintForIndex(cell).width(), header->sectionSize(c))
                    << "column " << c << ": " << cell.data().toString().toStdString();
            }
        }
        for (int c = 0; c < 4; ++c) {
            // Every section must end inside the viewport, so no column needs horizontal scrolling.
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                      view->viewport()->width())
                << "column " << c;
        }
        EXPECT_EQ(files->windowTitle(), "打开位移率定表文件");
        test::SaveScreenshot(*files, "calib_open_dialog.png");
        looked = true;
        // Rejecting ends the modal loop, which lets the click at the end return.
        files->reject();
    });
    QTest::mouseClick(tool.SourceRadio(1), Qt::LeftButton);
    EXPECT_TRUE(looked);
}

TEST_F(CalibDialogTest, ALongTextFromAFileStaysWholeInTheEditor) {
    const auto path = dir / "long.wld";
    const std::string text(200, '9');
    // The file gives one row whose column 2 holds 200 characters, beyond the editor's
    // 125-character limit seen earlier.
    std::ofstream(path, std::ios::binary) << "t\nn,1\nd,2\nr,3\ni,4\nc\n0.00," << text << "\n";
    Show();
    dialogs.Answer(path.string());
    QTest::mouseClick(dialog->SourceRadio(1), Qt::LeftButton);
    ASSERT_EQ(dialog->List()->rowCount(), 1);
    DoubleClick(0, 2);
    ASSERT_TRUE(dialog->CellEdit()->isVisible());
    // The editor shows all 200 characters instead of cutting them to the limit.
    EXPECT_EQ(dialog->CellEdit()->text().size(), 200);
    QTest::keyClick(dialog->CellEdit(), Qt::Key_0);
    EXPECT_EQ(dialog->CellEdit()->text().size(), 200) << "typing stops at the limit";
    QTest::keyClick(dialog->CellEdit(), Qt::Key_Return);
    // Committing keeps the full 200-character text in the state's row.
    EXPECT_EQ(dialog->State().Rows()[0].column2, text);
}

TEST_F(CalibDialogTest, ANewDisplacementTableWithRows) {
    Show();
    MakeRows("10", "2.5");
    const char* frequencies[] = {"1523.4", "1611.0", "1702.7"};
    for (int r = 0; r < 3; ++r) {
        DoubleClick(r, 2);
        Type(frequencies[r]);
        QTest::keyClick(dialog->CellEdit(), Qt::Key_Return);
    }
    // The fourth frequency is typed and then dropped with Esc. The screenshot shows the editor
    // open over the cell.
    DoubleClick(3, 2);
    Type("1798");
    test::SaveScreenshot(*dialog, "calib_displacement_rows.png");
    QTest::keyClick(dialog->CellEdit(), Qt::Key_Escape);

    // Saved through OK: the file is named after the number.
    prompt.Answer(IDYES);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(dir / "W-07.wld"));
}

TEST_F(CalibDialogTest, ARefusedParameterTakesTheFocusWithItsTextAndNothingIsWritten) {
    Show();
    prompt.Answer(IDOK);
    // "inf" is refused as a range before any row is made.
    MakeRows("inf", "2.5");
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个数字。");
    EXPECT_EQ(dialog->List()->rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dialog->RangeEdit());
    // The refused text is selected, so the "10" typed next replaces it.
    EXPECT_EQ(dialog->RangeEdit()->selectedText(), QStringLiteral("inf"));

    QTest::keyClicks(dialog->RangeEdit(), "10");
    QTest::mouseClick(dialog->NewEntriesButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->List()->rowCount(), 5);
    DoubleClick(1, 2);
    Type("1611");
    QTest::keyClick(dialog->CellEdit(), Qt::Key_Return);
    // The date is set directly, as in MakeRows.
    dialog->DateEdit()->setText(QStringLiteral("nan"));
    // Two answers: Yes for the save question, then OK for the date message that stops the save.
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.Boxes().back().text, kMsgCalibEnterDate);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->DateEdit());
    // The refused date stops the save before any file is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "W-07.wld"));
}

TEST_F(CalibDialogTest, EachOpeningOfTheCommandStartsAsADisplacementTable) {
    CTarnDoc doc;
    doc.SetPrompt(&prompt);
    doc.GetFolders().calibrationFolder = dir.string();
    QtCalibrationTool tool(prompt, dialogs);
    doc.SetCalibrationTool(&tool);
    int runs = 0;
    // The runner stands in for running the dialog modally. It receives each opened dialog and
    // returns its result code.
    tool.SetRunner([&](CLvDingToolDlg& opened) {
        ++runs;
        EXPECT_EQ(opened.State().Folder(), dir.string());
        EXPECT_TRUE(opened.TypeRadio(0)->isChecked());
        EXPECT_EQ(opened.RangeLabel()->text(), "位移表最大量程(mm):");
        EXPECT_EQ(opened.List()->horizontalHeaderItem(1)->text(), "位移(mm)");
        opened.show();
        // The first run switches to the jack type; the second run must still open as a
        // displacement table.
        QTest::mouseClick(opened.TypeRadio(1), Qt::LeftButton);
        EXPECT_EQ(opened.RangeLabel()->text(), "位移表最大量程(KN)");
        EXPECT_EQ(opened.List()->horizontalHeaderItem(1)->text(), "荷载(KN)");
        opened.reject();
        return int(opened.result());
    });
    // Each command creates a new dialog, so the runner is called once per command.
    EXPECT_TRUE(doc.OnDocCommand(ID_CALIBRATION_TOOL));
    EXPECT_TRUE(doc.OnDocCommand(ID_CALIBRATION_TOOL));
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace kpx
