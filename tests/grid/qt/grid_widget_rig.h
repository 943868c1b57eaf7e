// A grid on its Qt window, and a wheel turn.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

#include "grid/grid.h"
#include "grid/qt/grid_widget.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx::test {

// rows x cols cells of 20 x 50 pixels under one fixed row and column, in a 300 x 200 window.
struct GridWidgetRig {
    GridWidgetRig(int rows, int cols) {
        EnsurePaintingApp();
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        QtGridParent parent(host.get());
        grid = std::make_unique<CGrid>();
        EXPECT_TRUE(grid->Create(Rect{0, 0, 300, 200}, "grid", &parent, 100));
        widget = QtGridParent::WidgetOf(*grid);
        grid->SetRowCount(rows);
        grid->SetColumnCount(cols);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        for (int r = 0; r < rows; ++r) {
            grid->SetRowHeight(r, 20);
        }
        for (int c = 0; c < cols; ++c) {
            grid->SetColumnWidth(c, 50);
        }
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        grid->ResetScrollBars();
        QApplication::processEvents();
    }
    ~GridWidgetRig() {
        grid.reset();
        host.reset();
        QApplication::processEvents();
    }
    GridWidgetRig(const GridWidgetRig&) = delete;
    GridWidgetRig& operator=(const GridWidgetRig&) = delete;

    std::unique_ptr<QWidget> host;
    std::unique_ptr<CGrid> grid;
    GridWidget* widget = nullptr;
};

// A wheel turn over target at its centre; false when target left it to its parent.
inline bool Turn(QWidget* target, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

} // namespace kpx::test
