// The grid on its Qt window: a click, typing into the in-place editor, Enter with the notice,
// scrolling through the Qt bars, key mapping, focus on resize, and tear-down in either order.
#include <QApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "grid/grid.h"
#include "grid/qt/grid_key_map.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

class NoticeGrid : public CGrid {
public:
    void OnEndInPlaceEdit(const GRID_DISPINFO& info) override {
        notices.push_back(info);
        CGrid::OnEndInPlaceEdit(info);
    }
    std::vector<GRID_DISPINFO> notices;
};

// Answers the end of an edit as a refusal box does: with a loop of its own, in which queued
// deletions and focus changes run.
class BoxAtEndGrid : public NoticeGrid {
public:
    void OnEndEditCell(int row, int col, std::string text) override {
        editorAliveAtEnd = editor != nullptr;
        QEventLoop loop;
        QTimer::singleShot(30, &loop, [&loop] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            loop.quit();
        });
        loop.exec();
        NoticeGrid::OnEndEditCell(row, col, std::move(text));
    }
    QPointer<InPlaceEditWidget> editor;
    bool editorAliveAtEnd = true;
};

class CommandCounter : public GridListener {
public:
    void OnGridCommand(CGrid&, unsigned, int) override { ++commands; }
    int commands = 0;
};

// 50 x 6 cells of 20 x 50 under one fixed row and column, in a 300 x 200 window.
class GridWidgetTest : public ::testing::Test {
protected:
    GridWidgetTest() {
        test::EnsurePaintingApp();
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        other = new QLineEdit(host.get());
        other->setGeometry(310, 0, 80, 24);
        QtGridParent parent(host.get());
        grid = std::make_unique<NoticeGrid>();
        EXPECT_TRUE(grid->Create(Rect{0, 0, 300, 200}, "grid", &parent, 100));
        widget = QtGridParent::WidgetOf(*grid);
        grid->SetRowCount(50);
        grid->SetColumnCount(6);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        for (int r = 0; r < 50; ++r) {
            grid->SetRowHeight(r, 20);
        }
        for (int c = 0; c < 6; ++c) {
            grid->SetColumnWidth(c, 50);
        }
        grid->SetItemText(3, 2, "1.5");
        grid->SetOwner(&listener);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        grid->ResetScrollBars();
        QApplication::processEvents();
    }
    ~GridWidgetTest() override {
        grid.reset();
        host.reset();
        QApplication::processEvents();
    }

    QPoint At(int row, int col) const { return QPoint(col * 50 + 10, row * 20 + 5); }

    std::unique_ptr<QWidget> host;
    QLineEdit* other = nullptr;
    CommandCounter listener;
    std::unique_ptr<NoticeGrid> grid;
    GridWidget* widget = nullptr;
};

TEST_F(GridWidgetTest, ClickTypeAndEnterEndTheEditWithTheNotice) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, At(3, 2));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
    EXPECT_TRUE(widget->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(listener.commands, 1);

    // A second click on the focus cell opens the editor with the caret after the text.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, At(3, 2));
    QPointer<InPlaceEditWidget> editor = widget->Editor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), "1.5");
    EXPECT_EQ(editor->cursorPosition(), 3);
    EXPECT_EQ(editor->geometry(), QRect(100, 60, 49, 19));

    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "2x7"); // the letter is dropped
    EXPECT_EQ(editor->text(), "1.27");
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid hears of the end only once the editor's own handlers are done.
    EXPECT_TRUE(grid->notices.empty());
    EXPECT_TRUE(widget->HasPendingEdit());
    QApplication::processEvents();

    ASSERT_EQ(grid->notices.size(), 1u);
    EXPECT_EQ(grid->notices[0].item.text, "1.27");
    EXPECT_EQ(grid->notices[0].item.param, VK_RETURN);
    EXPECT_EQ(grid->notices[0].item.mask, GIF_TEXT | GIF_PARAM);
    EXPECT_EQ(grid->GetItemText(3, 2), "1.27");
    EXPECT_TRUE(widget->hasFocus());
    EXPECT_FALSE(editor);
}

TEST_F(GridWidgetTest, TypingADigitOpensTheEditorAndArrowsMoveOn) {
    grid->SetFocusCell(3, 2);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_7);
    InPlaceEditWidget* editor = widget->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
    QTest::keyClick(editor, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(grid->GetItemText(3, 2), "7");
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3));
    ASSERT_NE(widget->Editor(), editor);
    EXPECT_TRUE(widget->Editor()->hasFocus());

    // Escape puts the text back and ends.
    QTest::keyClicks(widget->Editor(), "55");
    QTest::keyClick(widget->Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(grid->GetItemText(3, 3), "");
    EXPECT_EQ(grid->notices.back().item.param, VK_ESCAPE);
}

TEST_F(GridWidgetTest, InputMethodTextPassesTheCharacterFilter) {
    grid->SetFocusCell(3, 2);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_7);
    InPlaceEditWidget* editor = widget->Editor();
    ASSERT_NE(editor, nullptr);
    // What an input method commits is typed text: only digits, '-' and '.' stay.
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(QStringLiteral("中8.x-"));
    QApplication::sendEvent(editor, &commit);
    EXPECT_EQ(editor->text(), "78.-");
    QInputMethodEvent compose(QStringLiteral("zhong"), {});
    QApplication::sendEvent(editor, &compose);
    EXPECT_EQ(editor->text(), "78.-");
    EXPECT_FALSE(editor->acceptDrops());
}

TEST_F(GridWidgetTest, ScrollBarsMirrorTheGridAndScrollIt) {
    QScrollBar* bar = widget->verticalScrollBar();
    // 49 scrollable rows of 20 pixels: range 0 .. 979, a page of the client height less the
    // header. The vertical bar narrows the client, so the 300 pixels of columns need the
    // horizontal one too, as on the system.
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 979);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), grid->ScrollBar(SB_VERT).GetScrollLimit());
    EXPECT_EQ(bar->pageStep(), grid->GetClientRect().Height() - 20);
    EXPECT_LT(grid->GetClientRect().right, 300);
    EXPECT_TRUE(widget->horizontalScrollBar()->isVisible());
    EXPECT_EQ(widget->horizontalScrollBar()->maximum(), grid->ScrollBar(SB_HORZ).GetScrollLimit());

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 20);
    EXPECT_EQ(bar->value(), 20);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 20 + bar->pageStep());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);

    // Dragging the thumb into row 2 shows row 3 at the top.
    bar->setSliderDown(true);
    bar->setSliderPosition(35);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 35);
    EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 3);
    bar->setSliderDown(false);
    EXPECT_EQ(bar->value(), 35);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(grid->GetVisibleNonFixedCellRange().GetMaxRow(), 49);

    // "Scroll here" of the bar's own menu sets the value without an action: the grid follows
    // as for a thumb let go there, on both bars.
    bar->setValue(205);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 205);
    EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 12);
    widget->horizontalScrollBar()->setValue(1);
    EXPECT_EQ(grid->GetScrollPos32(SB_HORZ), 1);
    EXPECT_EQ(grid->GetTopleftNonFixedCell().col, 2);
}

TEST_F(GridWidgetTest, PageDownMovesTheFocusAndScrolls) {
    grid->SetFocusCell(2, 2);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_PageDown);
    const int page = grid->GetClientRect().Height() - 20;
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), page);
    // The top row moved from 1 to the first row starting at or after the page.
    const int top = 1 + (page + 19) / 20;
    EXPECT_EQ(grid->GetTopleftNonFixedCell().row, top);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2 + top - 1, 2));
    EXPECT_EQ(widget->verticalScrollBar()->value(), page);
    QTest::keyClick(widget, Qt::Key_Tab);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(11, 3));
    EXPECT_TRUE(widget->hasFocus()); // Tab stays in the grid
}

TEST_F(GridWidgetTest, APartialPaintMatchesTheWholePaintInsideItsArea) {
    grid->SetFocusCell(3, 2);
    const QSize size = widget->viewport()->size();
    QImage whole(size, QImage::Format_RGB32);
    widget->viewport()->render(&whole);
    // The update area of a moved focus: not aligned to the buffer's origin.
    const QRect area(95, 55, 60, 30);
    QImage part(size, QImage::Format_RGB32);
    part.fill(Qt::magenta);
    widget->viewport()->render(&part, area.topLeft(), QRegion(area));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb expected = area.contains(x, y) ? whole.pixel(x, y) : qRgb(255, 0, 255);
            ASSERT_EQ(part.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(GridWidgetTest, AResizedHiddenGridLeavesTheFocusAlone) {
    other->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(other->hasFocus());
    widget->resize(250, 150);
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    widget->hide();
    widget->resize(200, 100);
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(GridWidgetTest, TearDownInEitherOrderWithAnOpenEditor) {
    grid->SetFocusCell(2, 2);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_5);
    ASSERT_NE(widget->Editor(), nullptr);
    grid.reset(); // the window goes with the grid; the editor reports nothing
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto second = std::make_unique<CGrid>(3, 3, 1, 1);
    QtGridParent parent(host.get());
    ASSERT_TRUE(second->Create(Rect{0, 0, 100, 100}, "second", &parent, 5));
    second->SetFocusCell(1, 1);
    QtGridParent::WidgetOf(*second)->setFocus();
    QTest::keyClick(QtGridParent::WidgetOf(*second), Qt::Key_5);
    host.reset(); // the window goes first
    EXPECT_FALSE(second->IsWindow());
    second.reset();
}

TEST(GridKeyMap, VirtualKeysAndCharacters) {
    test::EnsurePaintingApp();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        unsigned vk;
        unsigned ch;
    };
    const Case cases[] = {
        {Qt::Key_7, Qt::NoModifier, "7", '7', '7'},
        {Qt::Key_7, Qt::KeypadModifier, "7", 0x67, '7'},
        {Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
        {Qt::Key_V, Qt::ControlModifier, "v", 'V', 22},
        {Qt::Key_7, Qt::ControlModifier, "7", '7', 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, VK_RETURN},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", VK_BACK, VK_BACK},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", VK_TAB, VK_TAB},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, VK_ESCAPE},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, 0},
        {Qt::Key_PageDown, Qt::NoModifier, "", VK_NEXT, 0},
        {Qt::Key_Minus, Qt::NoModifier, "-", 0xBD, '-'},
        {Qt::Key_F2, Qt::NoModifier, "", 0x71, 0},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(VkForQtKey(c.key, c.mods), c.vk) << c.key;
        EXPECT_EQ(CharForKeyEvent(e), c.ch) << c.key;
    }
    EXPECT_EQ(MouseFlags(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier),
              MK_LBUTTON | MK_SHIFT | MK_CONTROL);
}

} // namespace
} // namespace kpx

namespace kpx {
namespace {

// A box at the end of an edit runs its loop after the editor is gone, for every way of ending.
TEST(GridWidgetModalEnd, TheEditorIsGoneBeforeTheGridAnswers) {
    test::EnsurePaintingApp();
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
        QWidget host;
        host.resize(400, 300);
        auto* other = new QLineEdit(&host);
        other->setGeometry(310, 0, 80, 24);
        QtGridParent parent(&host);
        BoxAtEndGrid grid;
        ASSERT_TRUE(grid.Create(Rect{0, 0, 300, 200}, "grid", &parent, 100));
        GridWidget* widget = QtGridParent::WidgetOf(grid);
        grid.SetRowCount(5);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        grid.SetFocusCell(2, 1);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Minus);
        grid.editor = widget->Editor();
        ASSERT_TRUE(grid.editor);
        QTest::keyClick(grid.editor, end);
        QApplication::processEvents();
        ASSERT_EQ(grid.notices.size(), 1u) << end;
        EXPECT_FALSE(grid.editorAliveAtEnd) << end;
        EXPECT_EQ(widget->Editor(), nullptr) << end;
        EXPECT_TRUE(widget->hasFocus()) << end;
        // A click elsewhere ends it the same way.
        grid.SetFocusCell(3, 1);
        QTest::keyClick(widget, Qt::Key_Period);
        grid.editor = widget->Editor();
        ASSERT_TRUE(grid.editor);
        other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(grid.notices.size(), 2u) << end;
        EXPECT_FALSE(grid.editorAliveAtEnd) << end;
    }
}

} // namespace
} // namespace kpx

namespace kpx {
namespace {

// An editor asked to go from inside one of its own handlers (here a queued call, as its close
// comes) goes when that handler returns, and its deletion touches nothing of it afterwards.
TEST_F(GridWidgetTest, AnEditorDisposedFromItsOwnHandlerGoesAfterIt) {
    grid->SetFocusCell(3, 2);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_7);
    QPointer<InPlaceEditWidget> editor = widget->Editor();
    ASSERT_TRUE(editor);
    QMetaObject::invokeMethod(editor.data(), &InPlaceEditWidget::Dispose, Qt::QueuedConnection);
    QApplication::sendPostedEvents(editor.data(), QEvent::MetaCall);
    EXPECT_TRUE(editor); // still inside its handler then
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

} // namespace
} // namespace kpx
