// The option controls offscreen: line styles, the font list's order, text check and preview
// tip, and a picture of the dropped list with its tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "options/owner_draw.h"
#include "options/qt/color_button.h"
#include "options/qt/font_combo.h"
#include "options/qt/line_style_combo.h"
#include "options/qt/mark_font_combo.h"
#include "options/qt/tip_wnd.h"
#include "options/qt/updown_page_widget.h"
#include "platform/qt/qt_dc.h"
#include "tests/options/qt/list_tip_picture.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// Builds the shots folder three levels above KPX_TEST_OUTPUT_DIR, creates it if it is not there
// (mkpath also succeeds when it already exists), and returns its absolute path so that saved names
// are full paths.
QString ShotDir() {
    const QString dir = QStringLiteral(KPX_TEST_OUTPUT_DIR "/../../../shots");
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

// The constructor runs before each test body, so every widget below is built after the painting
// application exists.
class OptionControls : public ::testing::Test {
protected:
    OptionControls() { test::EnsurePaintingApp(); }
};

// The line-style box holds five entries and starts at 0; a style past those entries is ignored,
// and a second AddItems adds no duplicates; the mark-font box holds seven entries.
TEST_F(OptionControls, LineStyleSevenKeepsTheSelectionFourSelectsDashDotDot) {
    CLineStyleCombo combo;
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.GetLineStyle(), 0);
    combo.SetLineStyle(2);
    // 7 lies past the five entries, so the selection stays at 2.
    combo.SetLineStyle(7);
    EXPECT_EQ(combo.GetLineStyle(), 2);
    combo.SetLineStyle(4);
    EXPECT_EQ(combo.GetLineStyle(), 4);
    combo.AddItems(); // once only
    EXPECT_EQ(combo.count(), 5);
    CMarkFontCombo marks;
    EXPECT_EQ(marks.count(), 7);
    // The seventh entry's data is its own index, 6.
    EXPECT_EQ(marks.itemData(6).toInt(), 6);
}

TEST_F(OptionControls, ColorButtonKeepsItsColour) {
    CColorButton button;
    button.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(button.GetColor(), RGB(1, 2, 3));
}

// A step comes when the button is let go over itself; a disabled control gives none.
TEST_F(OptionControls, UpDownStepsWhenItsButtonIsReleasedOverIt) {
    // Each case names the button pressed, whether the release lands on it, whether the control is
    // enabled, and the steps expected from the stepped signal.
    const struct {
        const char* what;
        bool up;
        bool releasedOver;
        bool enabled;
        std::vector<int> steps;
    } cases[] = {
        {"up", true, true, true, {+1}},
        {"down", false, true, true, {-1}},
        {"moved off", true, false, true, {}},
        {"disabled", true, true, false, {}},
    };
    for (const auto& c : cases) {
        // A fresh control per case keeps one case's steps and state out of the next; the 15 by 18
        // size gives UpRect and DownRect their places.
        PageUpDown spin;
        spin.resize(15, 18);
        spin.setEnabled(c.enabled);
        std::vector<int> steps;
        // The lambda captures steps by reference; the connection ends with spin at the end of the
        // iteration, before steps goes out of scope.
        QObject::connect(&spin, &PageUpDown::stepped, [&](int step) { steps.push_back(step); });
        const QPoint at = (c.up ? spin.UpRect() : spin.DownRect()).center();
        QTest::mousePress(&spin, Qt::LeftButton, {}, at);
        // (40, 40) lies outside the 15 by 18 control, so that release counts as moved off the
        // button.
        QTest::mouseRelease(&spin, Qt::LeftButton, {}, c.releasedOver ? at : QPoint(40, 40));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

// Five faces, among them a vertical "@" face next to the same name without the sign, so the test
// can see the vertical one dropped.
std::vector<EnumeratedFace> SomeFaces() {
    std::vector<EnumeratedFace> faces;
    for (const char* name : {"Liberation Serif", "@Noto Serif CJK SC", "Noto Serif CJK SC",
                             "DejaVu Sans", "Liberation Mono"}) {
        faces.push_back({name, false, true});
    }
    return faces;
}

TEST_F(OptionControls, FontListOrderAndTypedNames) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* fonts = new CFontCombo(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(fonts);
    layout->addWidget(other);
    fonts->FillFontList(SomeFaces(), true, {});
    // Set after FillFontList, so the box's text is the page's record rather than whatever the
    // filling chose.
    fonts->setEditText(QStringLiteral("宋体")); // the page's record, after the filling
    ASSERT_GT(fonts->count(), 0);
    // Chinese names on top; no vertical faces.
    EXPECT_GE(fonts->itemText(0).at(0).unicode(), 0x4E00);
    EXPECT_EQ(fonts->findText(QStringLiteral("@Noto Serif CJK SC")), -1);
    // Times New Roman is not among SomeFaces, so the combo adds names of its own to the given
    // faces.
    EXPECT_GE(fonts->findText(QStringLiteral("Times New Roman")), 0);
    EXPECT_EQ(fonts->currentText(), QStringLiteral("宋体"));

    // The window must be shown and its events processed before focus changes produce the focus-out
    // that checks the typed name.
    window.show();
    fonts->setFocus();
    QApplication::processEvents();
    // An unknown name typed and then left is replaced by the previous record, 宋体.
    fonts->setEditText(QStringLiteral("No Such Face"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fonts->currentText(), QStringLiteral("宋体"));
    fonts->setFocus();
    // A listed face typed in lower case is accepted and kept as typed, not respelled from the
    // list.
    fonts->setEditText(QStringLiteral("dejavu sans"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fonts->currentText(), QStringLiteral("dejavu sans"));
}

TEST_F(OptionControls, TipBesideTheHighlightedItemAndNotAgainOnReopening) {
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto* fonts = new CFontCombo(&window);
    fonts->setGeometry(20, 20, 220, 22);
    fonts->FillFontList(CFontCombo::ScreenFaces(), true, {});
    window.show();
    QApplication::processEvents();
    fonts->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = fonts->view();
    ASSERT_TRUE(list->isVisible());
    // Row 3, or the last row when the list is shorter.
    const int row = std::min(3, fonts->count() - 1);
    list->setCurrentIndex(list->model()->index(row, 0));
    // OnTimer is called directly, so the test does not wait for the timer to show the tip.
    fonts->OnTimer();
    CTipWnd* tip = fonts->Tip();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Text(), fonts->itemText(row).toStdString());
    QRect item = list->visualRect(list->currentIndex());
    // visualRect is in viewport coordinates; mapping its corner to global coordinates lets it be
    // compared with the tip's position.
    item.moveTopLeft(list->viewport()->mapToGlobal(item.topLeft()));
    const QWidget* popup = list->window();
    // The tip starts one pixel past the popup's right edge: with the popup at x 120 and 220 wide,
    // 120 + 220 + 5 - 4 gives 341.
    EXPECT_EQ(tip->x(), popup->mapToGlobal(QPoint(0, 0)).x() + popup->width() + 5 - 4);
    EXPECT_EQ(tip->y(), item.top());

    // A picture of the list with its tip, as the screen shows them.
    const QImage shot = test::ListAndTipPicture(window, popup, *tip);
    EXPECT_TRUE(shot.save(ShotDir() + "/font_list_tip.png"));

    // Closing the list also hides its tip.
    fonts->hidePopup();
    EXPECT_FALSE(tip->isVisible());
    fonts->showPopup();
    list->setCurrentIndex(list->model()->index(row, 0));
    fonts->OnTimer();
    EXPECT_FALSE(tip->isVisible()); // the same item again: the tip waits for another
    // The next row, or row 0 when row is the last, so the item differs from the one the tip last
    // showed.
    list->setCurrentIndex(list->model()->index(row + 1 < fonts->count() ? row + 1 : 0, 0));
    fonts->OnTimer();
    EXPECT_TRUE(tip->isVisible());
    fonts->hidePopup();
}

TEST_F(OptionControls, TheFontListDropsWiderThanANarrowBox) {
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto* fonts = new CFontCombo(&window);
    // A 90-pixel box, narrower than the widest face name.
    fonts->setGeometry(20, 20, 90, 22);
    fonts->FillFontList(CFontCombo::ScreenFaces(), true, {});
    window.show();
    QApplication::processEvents();
    fonts->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = fonts->view();
    ASSERT_TRUE(list->isVisible());
    // A 1 by 1 image context serves only to measure item widths with FontItemWidth.
    const std::unique_ptr<Dc> dc = QtDc::CreateImageDc(1, 1);
    int widest = 0;
    for (int i = 0; i < fonts->count(); ++i)
        widest = std::max(widest, FontItemWidth(*dc, fonts->itemText(i).toStdString()));
    // Without a name wider than the box, the next check would prove nothing.
    EXPECT_GT(widest, fonts->width());
    EXPECT_GE(list->viewport()->width(), widest);
    fonts->hidePopup();
}

TEST_F(OptionControls, TipFollowsAListThatOpensAbove) {
    QWidget window;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window's top lies 60 pixels above the screen's bottom and it is 50 tall, leaving no room
    // below the box, so the list has to open above it.
    window.setGeometry(100, screen.bottom() - 60, 300, 50);
    auto* fonts = new CFontCombo(&window);
    fonts->setGeometry(10, 20, 200, 22);
    fonts->FillFontList(CFontCombo::ScreenFaces(), true, {});
    window.show();
    QApplication::processEvents();
    fonts->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = fonts->view();
    const QWidget* popup = list->window();
    const int row = fonts->count() > 1 ? 1 : 0;
    list->setCurrentIndex(list->model()->index(row, 0));
    fonts->OnTimer();
    QRect item = list->visualRect(list->currentIndex());
    item.moveTopLeft(list->viewport()->mapToGlobal(item.topLeft()));
    // The popup's top is above the box's top, window y plus 20, in global coordinates: the list
    // opened upward.
    EXPECT_LT(popup->mapToGlobal(QPoint(0, 0)).y(), window.mapToGlobal(QPoint(0, 20)).y());
    EXPECT_EQ(fonts->Tip()->y(), item.top());
    fonts->hidePopup();
}

} // namespace
} // namespace kpx
