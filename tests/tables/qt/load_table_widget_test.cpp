// The loading detail table on its real grid window: typing into a cell through the in-place
// editor changes the document's reading, marks it modified and tells the views.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "record/update_hint.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

TEST(LoadTableWidgetTest, TypingIntoACellChangesTheReadingAndSendsItsHint) {
    test::EnsurePaintingApp();
    test::DocRig rig;
    auto host = std::make_unique<QWidget>();
    host->resize(640, 440);
    QtGridParent parent(host.get());
    auto table = std::make_unique<CLoadTable>(rig.Context());
    ASSERT_TRUE(
        table->Create(Rect{0, 0, 600, 400}, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
    GridWidget* widget = QtGridParent::WidgetOf(*table);
    ASSERT_NE(widget, nullptr);
    widget->show();
    host->show();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    widget->viewport()->grab(); // a paint fills the table

    table->SetFocusCell(2, 3); // grade 2, reading 1
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_4);
    InPlaceEditWidget* editor = widget->Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, ".567");
    EXPECT_EQ(editor->text(), "4.567");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_DOUBLE_EQ(rig.Average(2, 1), 4.57);
    EXPECT_TRUE(rig.doc.IsModified());
    ASSERT_EQ(rig.view.updates.size(), 1u);
    const UpdateHint hint = DecodeUpdateHint(rig.view.updates[0].hint, rig.view.updates[0].object,
                                             &rig.doc.GetTestData());
    EXPECT_EQ(hint, (UpdateHint{HintKind::Item, 2, 1, true}));
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // The next paint shows the document's value; grade 3 starts from it.
    widget->viewport()->grab();
    EXPECT_EQ(table->GetItemText(2, 3), "  4.57");
    EXPECT_EQ(table->GetItemText(1, 4), "  4.57");

    table.reset();
    host.reset();
    QApplication::processEvents();
}

} // namespace
} // namespace kpx
