// The wheel and the Qt scroll bars of a grid and of a strip's shared bar: both speak the
// system's scroll codes through one mirror, with the same codes for the same gesture.
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "grid/qt/scroll_bar_mirror.h"
#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "platform/sys_colors.h"
#include "tests/grid/qt/grid_widget_rig.h"

namespace kpx {
namespace {

using test::GridWidgetRig;
using test::Turn;
using Codes = std::vector<int>;

const Codes kNotchDown = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL};
const Codes kNotchUp = {SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL};

// The codes a Qt bar's mirror hands its owner.
class CodeLog {
public:
    explicit CodeLog(QScrollBar* bar) {
        auto* mirror = bar->findChild<ScrollBarMirror*>();
        EXPECT_NE(mirror, nullptr);
        if (mirror != nullptr) {
            QObject::connect(mirror, &ScrollBarMirror::scrollCode, &m_context,
                             [this](int, int code) { m_codes.push_back(code); });
        }
    }
    Codes Take() { return std::exchange(m_codes, {}); }

private:
    QObject m_context;
    Codes m_codes;
};

// A table-like pane on the strip: 0 .. 500 on the shared bar, ten per line, and the thumb's
// place taken as the grid takes it.
class WidePane : public QWidget, public SheetPane {
public:
    explicit WidePane(QWidget* parent) : QWidget(parent) { setWindowTitle("汇总表"); }
    void UpdateScrollBars() override {
        auto* strip = SheetStripWidget::GetSheetsWndOf(parentWidget())->StripAs<CMySheet>();
        strip->GetScrollBar()->SetScrollRange(0, 500);
        strip->ShowScrollBar(true);
    }
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override {
        codes.push_back(code);
        if (code == SB_LINERIGHT || code == SB_LINELEFT) {
            bar->SetScrollPos(pos + (code == SB_LINERIGHT ? 10 : -10));
        } else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            bar->SetScrollPos(pos);
        }
    }
    Codes codes;
};

struct StripRig {
    StripRig() {
        test::EnsurePaintingApp();
        parent = std::make_unique<QWidget>();
        parent->resize(480, 240);
        strip = new SheetStripWidget(parent.get(), std::make_unique<CTableSheet>(),
                                     GetSysColor(COLOR_BTNFACE));
        pane = new WidePane(parent.get());
        strip->ActivateSheet(pane);
        parent->show();
        QCoreApplication::processEvents();
    }
    int Pos() { return strip->StripAs<CMySheet>()->GetScrollBar()->GetScrollPos(); }

    std::unique_ptr<QWidget> parent;
    SheetStripWidget* strip = nullptr;
    WidePane* pane = nullptr;
};

TEST(GridWheel, EachNotchScrollsThreeRowsAndEndsTheScroll) {
    GridWidgetRig rig(50, 20);
    CodeLog log(rig.widget->verticalScrollBar());
    QWidget* viewport = rig.widget->viewport();

    EXPECT_TRUE(Turn(viewport, {0, -120}));
    EXPECT_EQ(log.Take(), kNotchDown);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 4);
    EXPECT_EQ(rig.widget->verticalScrollBar()->value(), 60);

    EXPECT_TRUE(Turn(viewport, {0, -120}));
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 7);
    EXPECT_TRUE(Turn(viewport, {0, 120}));
    Codes downThenUp = kNotchDown;
    downThenUp.insert(downThenUp.end(), kNotchUp.begin(), kNotchUp.end());
    EXPECT_EQ(log.Take(), downThenUp);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 4);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().col, 1);
}

TEST(GridWheel, ShiftOrASidewaysTurnScrollsAcross) {
    struct Case {
        const char* name;
        QPoint angle;
        Qt::KeyboardModifiers mods;
        std::size_t lines;
        int col;
    };
    const Case cases[] = {
        {"shift, down", {0, -120}, Qt::ShiftModifier, 3, 4},
        {"tilt right", {-120, 0}, Qt::NoModifier, 3, 4},
        {"tilt right, two notches", {-240, 0}, Qt::NoModifier, 6, 7},
    };
    for (const Case& c : cases) {
        GridWidgetRig rig(50, 20);
        CodeLog log(rig.widget->horizontalScrollBar());
        EXPECT_TRUE(Turn(rig.widget->viewport(), c.angle, c.mods)) << c.name;
        EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().col, c.col) << c.name;
        EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 1) << c.name;
        Codes expected(c.lines, SB_LINERIGHT);
        expected.push_back(SB_ENDSCROLL);
        EXPECT_EQ(log.Take(), expected) << c.name;
    }
}

TEST(GridWheel, OverTheBarsTheWheelScrollsThatBarByLines) {
    GridWidgetRig rig(50, 20);
    CodeLog vlog(rig.widget->verticalScrollBar());
    EXPECT_TRUE(Turn(rig.widget->verticalScrollBar(), {0, -120}));
    EXPECT_EQ(vlog.Take(), kNotchDown);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 4);

    // On the horizontal bar the wheel's usual turn goes across.
    CodeLog hlog(rig.widget->horizontalScrollBar());
    EXPECT_TRUE(Turn(rig.widget->horizontalScrollBar(), {0, -120}));
    EXPECT_EQ(hlog.Take(), kNotchDown);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell(), CCellID(4, 4));
}

TEST(GridWheel, SmallDeltasAddUpToNotches) {
    GridWidgetRig rig(50, 20);
    CodeLog log(rig.widget->verticalScrollBar());
    QWidget* viewport = rig.widget->viewport();
    EXPECT_TRUE(Turn(viewport, {0, -40}));
    EXPECT_TRUE(Turn(viewport, {0, -40}));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 1);
    EXPECT_TRUE(Turn(viewport, {0, -40}));
    EXPECT_EQ(log.Take(), kNotchDown);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 4);

    // A turn the other way starts afresh: what was left going down does not eat it.
    Turn(viewport, {0, -80});
    Turn(viewport, {0, 40});
    Turn(viewport, {0, 80});
    EXPECT_EQ(log.Take(), kNotchUp);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 1);
}

TEST(GridWheel, AGridThatCannotScrollLeavesTheWheelToItsParent) {
    GridWidgetRig rig(3, 3);
    CodeLog log(rig.widget->verticalScrollBar());
    EXPECT_FALSE(Turn(rig.widget->viewport(), {0, -120}));
    EXPECT_FALSE(Turn(rig.widget->viewport(), {0, -120}, Qt::ShiftModifier));
    EXPECT_TRUE(log.Take().empty());
}

TEST(StripWheel, TheWheelOnTheSharedBarScrollsTheActiveSheetAcross) {
    StripRig rig;
    QScrollBar* bar = rig.strip->ScrollBarWidget();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(Turn(bar, {0, -120}));
    EXPECT_EQ(rig.pane->codes, Codes({SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(rig.Pos(), 30);
    EXPECT_EQ(bar->value(), 30);
    rig.pane->codes.clear();
    EXPECT_TRUE(Turn(bar, {0, 40}));
    EXPECT_TRUE(Turn(bar, {0, 80}));
    EXPECT_EQ(rig.pane->codes, Codes({SB_LINELEFT, SB_LINELEFT, SB_LINELEFT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 0);
}

// Consecutive repeats of a code as one: a drag tracks as often as the mouse moves.
Codes Runs(const Codes& codes) {
    Codes runs;
    for (const int code : codes) {
        if (runs.empty() || runs.back() != code) {
            runs.push_back(code);
        }
    }
    return runs;
}

// The same gestures on a horizontal bar standing at 0: the codes of each, and where the bar
// stands after each.
struct Gestures {
    std::vector<Codes> codes;
    std::vector<int> values;
};

Gestures Play(QScrollBar* bar) {
    CodeLog log(bar);
    Gestures out;
    auto done = [&] {
        out.codes.push_back(Runs(log.Take()));
        out.values.push_back(bar->value());
    };
    // The right arrow.
    QTest::mouseClick(bar, Qt::LeftButton, {}, {bar->width() - 3, bar->height() / 2});
    done();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    log.Take();
    // The thumb dragged 20 pixels.
    const QPoint thumb(bar->height() + 3, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(bar, thumb + QPoint(20, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(20, 0));
    done();
    // "Scroll here" of the bar's menu sets the value alone.
    bar->setValue(40);
    done();
    // The thumb jumps without a drag.
    bar->setSliderPosition(25);
    done();
    // The bar's menu: to the right edge.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    done();
    return out;
}

TEST(ScrollBarMirror, TheGridAndTheStripHearTheSameCodesForTheSameGestures) {
    GridWidgetRig grid(50, 20);
    const Gestures onGrid = Play(grid.widget->horizontalScrollBar());
    StripRig strip;
    const Gestures onStrip = Play(strip.strip->ScrollBarWidget());

    const std::vector<Codes> expected = {
        {SB_LINERIGHT, SB_ENDSCROLL},     {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL},
        {SB_THUMBPOSITION, SB_ENDSCROLL}, {SB_THUMBPOSITION, SB_ENDSCROLL},
        {SB_RIGHT, SB_ENDSCROLL},
    };
    EXPECT_EQ(onGrid.codes, expected);
    EXPECT_EQ(onStrip.codes, expected);

    // Each bar shows where its owner went: a column, the dragged place, then as asked.
    EXPECT_EQ(onGrid.values[0], 50);
    EXPECT_EQ(onStrip.values[0], 10);
    for (const Gestures* g : {&onGrid, &onStrip}) {
        EXPECT_GT(g->values[1], 0);
        EXPECT_EQ(g->values[2], 40);
        EXPECT_EQ(g->values[3], 25);
    }
    EXPECT_EQ(onGrid.values[4], grid.widget->horizontalScrollBar()->maximum());
    EXPECT_EQ(grid.grid->GetScrollPos32(SB_HORZ), onGrid.values[4]);
}

TEST(ScrollBarMirror, QtNeverMovesTheBarOnItsOwn) {
    // An owner that ignores every code: whatever the user does, the bar stays with the model.
    test::EnsurePaintingApp();
    QScrollBar bar(Qt::Horizontal);
    bar.resize(200, 16);
    SheetScrollBar model;
    model.SetScrollRange(0, 100);
    Codes heard;
    auto* mirror =
        new ScrollBarMirror(&bar, SB_HORZ, [&](int, int code) { heard.push_back(code); });
    mirror->SetModel(&model);
    model.SetScrollPos(30);
    mirror->Update();
    ASSERT_EQ(bar.value(), 30);

    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.setValue(70);
    bar.setSliderPosition(10);
    EXPECT_TRUE(mirror->Wheel(-120));
    EXPECT_EQ(bar.value(), 30);
    EXPECT_EQ(bar.sliderPosition(), 30);
    EXPECT_EQ(heard,
              Codes({SB_PAGEDOWN, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL, SB_THUMBPOSITION,
                     SB_ENDSCROLL, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    // The track position went with the thumb's codes.
    EXPECT_EQ(model.GetTrackPos(), 10);

    // Detached, the mirror sends nothing.
    heard.clear();
    mirror->SetModel(nullptr);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(mirror->Wheel(-120));
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace kpx
