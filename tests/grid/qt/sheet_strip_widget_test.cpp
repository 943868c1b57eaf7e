// The strip widget offscreen: clicks switch panes with the notifications around the switch,
// the parent's resizes lay the panes out, the shared bar reaches the active pane.
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "platform/sys_colors.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// Counts the resize events that reach the parent's own handler, so a test can tell whether the
// strip took the parent's resizes (the count stays 0) or handed them back (it rises).
class CountingParent : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};

// A table-like pane: wide ones put a range on the shared bar and show it.
class Pane : public QWidget, public SheetPane {
public:
    // Each pane starts hidden, so only the strip's activation can show it; the first test relies
    // on this when it counts exactly one visible pane.
    Pane(QWidget* parent, const QString& title, bool wide) : QWidget(parent), m_wide(wide) {
        setWindowTitle(title);
        hide();
    }
    // Reaches the strip through the parent and sets the bar for whichever pane is active: a wide
    // pane sets the range 0..500 before showing the bar, and a narrow one only hides it.
    void UpdateScrollBars() override {
        auto* strip = SheetStripWidget::GetSheetsWndOf(parentWidget())->StripAs<CMySheet>();
        if (m_wide) {
            strip->GetScrollBar()->SetScrollRange(0, 500);
        }
        strip->ShowScrollBar(m_wide);
    }
    // Records every code in order; on a line step to the right it moves the bar 10 past the
    // position it was given, so from 0 both the Qt bar and the logic bar then read 10.
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override {
        codes.push_back(code);
        if (code == SB_LINERIGHT) {
            bar->SetScrollPos(pos + 10);
        }
    }
    std::vector<int> codes;

private:
    bool m_wide;
};

class SheetStripWidgetTest : public ::testing::Test {
protected:
    // A painting application must exist before any widget is made or grabbed.
    SheetStripWidgetTest() { test::EnsurePaintingApp(); }

    // Builds a fresh parent, strip and panes, and activates the first pane before the parent is
    // shown. The events are then processed so the test starts from the settled layout.
    void Make(std::unique_ptr<CSheetsWnd> logic, const QStringList& titles, int width = 480,
              std::vector<bool> wide = {}) {
        parent = std::make_unique<CountingParent>();
        parent->resize(width, 240);
        strip = new SheetStripWidget(parent.get(), std::move(logic), GetSysColor(COLOR_BTNFACE));
        for (int i = 0; i < titles.size(); ++i) {
            // A pane is wide only if the flags reach its index and the flag is set: with titles of
            // four and {true, false}, only the first pane is wide.
            const bool w = i < static_cast<int>(wide.size()) && wide[static_cast<std::size_t>(i)];
            panes.push_back(new Pane(parent.get(), titles[i], w));
        }
        strip->ActivateSheet(panes[0]);
        parent->show();
        QCoreApplication::processEvents();
    }
    // Takes the middle of the tab's rect, narrowed by 13 on the left and 6 on the right, at half
    // its height: left 9 and right 80 give x = (9 + 13 + 80 - 6) / 2 = 48.
    QPoint TabCentre(QWidget* pane) {
        const Rect r = strip->Strip().GetTabRect(strip->SheetOf(pane));
        return {(r.left + 13 + r.right - 6) / 2, r.Height() / 2};
    }
    // The thumb height is also the strip's height, so the geometry checks below use it for the
    // strip's band.
    int Thumb() const { return strip->GetScrollThumbHeight(); }

    // The strip and the panes are Qt children of this parent and are deleted with it, so the raw
    // pointers below hold no ownership.
    std::unique_ptr<CountingParent> parent;
    SheetStripWidget* strip = nullptr;
    std::vector<Pane*> panes;
};

TEST_F(SheetStripWidgetTest, ClickingTabsSwitchesPanesWithNotificationsAroundTheSwitch) {
    Make(std::make_unique<CTableSheet>(), {"汇总表", "加载明细表", "卸载明细表", "原始记录表"});
    std::vector<QString> events;
    // The changing notification must arrive while the target is still hidden, and the changed
    // notification after it is shown; together they show that the notifications bracket the
    // switch.
    QObject::connect(strip, &SheetStripWidget::sheetChanging, [&](QWidget* from, QWidget* to) {
        events.push_back("changing " + (from ? from->windowTitle() : "-") + " " +
                         to->windowTitle() + (to->isHidden() ? " (hidden)" : " (shown)"));
    });
    QObject::connect(strip, &SheetStripWidget::sheetChanged, [&](QWidget* to) {
        events.push_back("changed " + to->windowTitle() +
                         (to->isHidden() ? " (hidden)" : " (shown)"));
    });
    ASSERT_TRUE(panes[0]->isVisible());

    QTest::mouseClick(strip, Qt::LeftButton, {}, TabCentre(panes[2]));
    EXPECT_EQ(events, std::vector<QString>(
                          {"changing 汇总表 卸载明细表 (hidden)", "changed 卸载明细表 (shown)"}));
    EXPECT_TRUE(panes[2]->isVisible());
    EXPECT_FALSE(panes[0]->isVisible());
    EXPECT_EQ(strip->ActiveSheet(), panes[2]);

    QTest::mouseClick(strip, Qt::LeftButton, {}, TabCentre(panes[1]));
    EXPECT_EQ(strip->ActiveSheet(), panes[1]);
    EXPECT_FALSE(panes[2]->isVisible());
    // The clicks below must neither switch panes nor notify: the active tab again, and a point 5
    // pixels in from the strip's right end.
    events.clear();
    QTest::mouseClick(strip, Qt::LeftButton, {}, TabCentre(panes[1])); // already active
    QTest::mouseClick(strip, Qt::LeftButton, {}, {strip->width() - 5, Thumb() / 2});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(strip->ActiveSheet(), panes[1]);
    // After any series of clicks, exactly one pane may be visible.
    int shown = 0;
    for (Pane* p : panes) {
        shown += p->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(SheetStripWidgetTest, TheStripNotTheParentLaysOutEveryPaneOnResize) {
    Make(std::make_unique<CSheetsWnd>(), {"汇总表", "加载明细表"});
    // The strip, not the parent, must place itself in a band of thumb height at the bottom, with
    // every pane filling the area above it.
    parent->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(strip->geometry(), QRect(0, 200 - Thumb(), 300, Thumb()));
    for (Pane* p : panes) {
        EXPECT_EQ(p->geometry(), QRect(0, 0, 300, 200 - Thumb())) << p->windowTitle().toStdString();
    }
    EXPECT_EQ(parent->resizes, 0);
    // The strip can be found again from its parent alone, which is how a pane's UpdateScrollBars
    // reaches it.
    EXPECT_EQ(SheetStripWidget::GetSheetsWndOf(parent.get()), strip);

    // A pane made later gets its place at once, under the strip.
    auto* late = new Pane(parent.get(), "原始记录表", false);
    // The new pane must get the panes' geometry during event processing, with no resize of the
    // parent.
    late->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(late->geometry(), QRect(0, 0, 300, 200 - Thumb()));
    EXPECT_EQ(parent->childAt(150, 200 - Thumb() / 2), strip);

    // Once the parent's resizes are handed back, its handler counts the next one, and the panes
    // keep the width the strip last gave them.
    SheetStripWidget::RestoreParentWndProc(parent.get());
    parent->resize(320, 210);
    QCoreApplication::processEvents();
    EXPECT_EQ(parent->resizes, 1);
    EXPECT_EQ(panes[0]->width(), 300);
}

TEST_F(SheetStripWidgetTest, TheSharedBarShowsForAWidePaneAndItsActionsReachThatPane) {
    Make(std::make_unique<CTableSheet>(), {"汇总表", "加载明细表"}, 480, {true, false});
    QScrollBar* bar = strip->ScrollBarWidget();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    // The logic bar's rect, converted by SheetQRect, must match the Qt bar; it ends at 480 and is
    // 96 wide, a fifth of 480.
    const Rect logic = strip->StripAs<CMySheet>()->GetScrollBar()->GetWindowRect();
    EXPECT_EQ(bar->geometry(), SheetQRect(logic));
    EXPECT_EQ(logic.right, 480);
    EXPECT_EQ(logic.left, 480 - 96);

    // The right arrow of the bar: a line step and the end of the scroll, as the pane sets it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, {bar->width() - 3, bar->height() / 2});
    EXPECT_EQ(panes[0]->codes, std::vector<int>({SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(strip->StripAs<CMySheet>()->GetScrollBar()->GetScrollPos(), 10);

    // Dragging the thumb: its track, then the final position, then the end of the scroll.
    panes[0]->codes.clear();
    const QPoint thumb(bar->height() + 3, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(bar, thumb + QPoint(20, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(20, 0));
    // A move may produce several track codes, so only the first code and the last two are checked.
    ASSERT_GE(panes[0]->codes.size(), 3u);
    EXPECT_EQ(panes[0]->codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(std::vector<int>(panes[0]->codes.end() - 2, panes[0]->codes.end()),
              std::vector<int>({SB_THUMBPOSITION, SB_ENDSCROLL}));

    // "Scroll here" of the bar's own menu sets the value without an action: the pane hears it
    // as a thumb let go there, and the bar shows the position the pane kept.
    panes[0]->codes.clear();
    // The pane does not move the bar on a thumb position, so the value set from outside springs
    // back to the kept one.
    const int kept = strip->StripAs<CMySheet>()->GetScrollBar()->GetScrollPos();
    bar->setValue(kept + 100);
    EXPECT_EQ(panes[0]->codes, std::vector<int>({SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), kept);

    // The narrow pane hides the shared bar; switching back lets the wide pane set its range of 500
    // again.
    QTest::mouseClick(strip, Qt::LeftButton, {}, TabCentre(panes[1]));
    EXPECT_FALSE(bar->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton, {}, TabCentre(panes[0]));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 500);
}

TEST_F(SheetStripWidgetTest, TabArrowsAndArrowKeysScrollTheTabs) {
    Make(std::make_unique<CMySheet>(),
         {"加载明细表", "卸载明细表", "锚桩上拔量汇总表", "原始记录表", "汇总表", "加载明细表"},
         260);
    const int h = Thumb();
    // The tab arrows take the strip's first 2h pixels, split into halves, so x = 1.5h presses the
    // right arrow: the offset steps from 0 to -16, the right key takes it to -32, the left key
    // back to -16, and the left arrow at h / 2 returns it to 0.
    QTest::mouseClick(strip, Qt::LeftButton, {}, {h + h / 2, h / 2});
    EXPECT_EQ(strip->Strip().GetTabOffset(), -16);
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(strip->Strip().GetTabOffset(), -32);
    QTest::keyClick(strip, Qt::Key_Left);
    QTest::mouseClick(strip, Qt::LeftButton, {}, {h / 2, h / 2});
    EXPECT_EQ(strip->Strip().GetTabOffset(), 0);
}

// The table pane's start-up: the pane has Qt's provisional size while the fixed tables and
// then a file's raw-record table are made and activated; the window gets its size later.
TEST_F(SheetStripWidgetTest, ARawTableActivatedBeforeTheWindowHasItsSizeLeavesNoTabHidden) {
    QWidget window;
    auto* pane = new QWidget(&window); // 100 x 30 until laid out
    strip = new SheetStripWidget(pane, std::make_unique<CTableSheet>(), GetSysColor(COLOR_BTNFACE));
    for (const char* title : {"汇总表", "加载详测表", "卸载详测表", "锚桩汇总表"}) {
        panes.push_back(new Pane(pane, QString::fromUtf8(title), true));
        // Each pane takes the container's provisional rect, because both activations below happen
        // before the window is sized.
        panes.back()->setGeometry(pane->rect());
    }
    strip->ActivateSheet(panes[0]);
    panes.push_back(new Pane(pane, QStringLiteral("原始记录表"), true));
    panes.back()->setGeometry(pane->rect());
    strip->ActivateSheet(panes.back());

    window.resize(800, 200);
    pane->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();

    CSheetsWnd& logic = strip->Strip();
    EXPECT_EQ(logic.GetTabOffset(), 0);
    const Rect area = logic.GetTabsRect();
    for (Pane* p : panes) {
        const Rect tab = logic.GetTabRect(strip->SheetOf(p));
        // Each tab must lie within the tabs area by the 4-pixel measure, so no tab is left out of
        // sight after the late resize.
        EXPECT_GE(tab.left + 4, area.left) << p->windowTitle().toStdString();
        EXPECT_LE(tab.right + 4, area.right) << p->windowTitle().toStdString();
    }
    EXPECT_EQ(strip->ActiveSheet(), panes.back());
    // The saved images must be written: the full strip, and its left 400 pixels stretched three
    // times wider and three times higher.
    const QImage picture = strip->grab().toImage();
    const QString dir = QString::fromUtf8(KPX_TEST_OUTPUT_DIR);
    EXPECT_TRUE(picture.save(dir + "/sheet_strip_opened.png"));
    EXPECT_TRUE(
        picture.copy(0, 0, 400, picture.height())
            .scaled(1200, 3 * picture.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(dir + "/sheet_strip_opened_x3.png"));
}

} // namespace
} // namespace kpx
