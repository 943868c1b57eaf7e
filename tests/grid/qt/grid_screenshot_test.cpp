// A picture of a grid laid out like a detail table (header row and column, numbers, the focus
// cell), saved as a PNG beside the test program; its lines are checked pixel by pixel.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "grid/grid.h"
#include "grid/qt/grid_widget.h"
#include "platform/sys_colors.h"
#include "tests/platform/qt/qt_test_env.h"

#ifndef KPX_TEST_OUTPUT_DIR
#define KPX_TEST_OUTPUT_DIR "."
#endif

namespace kpx {
namespace {

QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(GridScreenshot, DetailTableLook) {
    test::EnsurePaintingApp();
    QWidget host;
    host.resize(520, 300);
    QtGridParent parent(&host);
    CGrid grid;
    ASSERT_TRUE(grid.Create(Rect{0, 0, 520, 300}, "加载详测表", &parent, 61451));
    GridWidget* widget = QtGridParent::WidgetOf(grid);
    const int rows = 30;
    const int cols = 7;
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const int avg = grid.GetAverageCharWidth();
    const int margin = grid.GetMargin();
    grid.SetColumnWidth(0, 10 * avg + 2 * margin + 1);
    for (int c = 1; c < cols; ++c) {
        grid.SetColumnWidth(c, 8 * avg + 2 * margin + 1);
    }
    grid.SetRowHeight(0, 3 * grid.GetDefaultRowHeight() - 2);

    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    auto set = [&](int r, int c, const std::string& text, COLORREF fg, COLORREF bk) {
        GRID_ITEM item;
        item.row = r;
        item.col = c;
        item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR | GIF_BKCLR;
        item.text = text;
        item.format = format;
        item.fgColor = fg;
        item.bkColor = bk;
        grid.SetItem(&item);
    };
    set(0, 0, "时间(分)", CLR_DEFAULT, CLR_DEFAULT);
    char buf[32];
    for (int c = 1; c < cols; ++c) {
        std::snprintf(buf, sizeof buf, "%d", (c - 1) * 120);
        set(0, c, buf, RGB(0, 0, 255), CLR_DEFAULT);
    }
    for (int r = 1; r < rows; ++r) {
        std::snprintf(buf, sizeof buf, "%d", r * 5);
        set(r, 0, buf, CLR_DEFAULT, CLR_DEFAULT);
        for (int c = 1; c < cols; ++c) {
            const bool reading = r <= 8 + c;
            std::snprintf(buf, sizeof buf, "%6.2f", c * 1.37 + r * 0.11);
            set(r, c, reading ? buf : "", reading ? RGB(0, 0, 255) : RGB(0xDF, 0xDF, 0xDF),
                reading ? RGB(255, 255, 255) : RGB(0xDF, 0xDF, 0xDF));
        }
    }
    grid.SetFocusCell(3, 2);
    host.show();
    grid.ResetScrollBars();
    QApplication::processEvents();

    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    const QString path = QDir(KPX_TEST_OUTPUT_DIR).filePath("grid_screenshot.png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    // The top-left corner four times enlarged, for a look at single pixels.
    const QImage zoom =
        image.copy(0, 0, 200, 110).scaled(800, 440, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(zoom.save(QDir(KPX_TEST_OUTPUT_DIR).filePath("grid_screenshot_zoom.png")));

    Rect cell;
    ASSERT_TRUE(grid.GetCellRect(5, 2, &cell));
    const QRgb line = Rgb(grid.GetGridColor());
    const QRgb white = qRgb(255, 255, 255);
    // The column's grid line runs unbroken down the visible cells, one pixel wide.
    const int lineX = cell.right;
    Rect area;
    grid.GetVisibleNonFixedCellRange(&area);
    for (int y = grid.GetFixedRowHeight(); y < area.bottom; ++y) {
        ASSERT_EQ(image.pixel(lineX, y), line) << "x=" << lineX << " y=" << y;
    }
    EXPECT_EQ(image.pixel(lineX - 1, cell.top + 1), white);
    EXPECT_EQ(image.pixel(lineX + 1, cell.top + 1), white);
    // The row's grid line runs unbroken across, one pixel high.
    for (int x = grid.GetFixedColumnWidth(); x < area.right; ++x) {
        ASSERT_EQ(image.pixel(x, cell.bottom), line) << "x=" << x;
    }
    EXPECT_EQ(image.pixel(cell.left + 1, cell.bottom - 1), white);
    EXPECT_EQ(image.pixel(cell.left + 1, cell.bottom + 1), white);
    // The focus cell's double frame sits inside its lines.
    Rect focus;
    ASSERT_TRUE(grid.GetCellRect(3, 2, &focus));
    EXPECT_EQ(image.pixel(focus.left, focus.top + 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(focus.left + 1, focus.top + 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(focus.right, focus.top + 5), line);
    // No magenta anywhere: the paint covers the whole client area.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < widget->viewport()->width(); ++x) {
            ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 255)) << x << "," << y;
        }
    }

    // The editor over the focus cell, opened by typing, after a few more digits.
    grid.OnChar('1');
    ASSERT_NE(widget->Editor(), nullptr);
    for (unsigned ch : {unsigned('2'), unsigned('.'), unsigned('7'), unsigned('5')}) {
        widget->Editor()->Logic().OnChar(ch);
    }
    EXPECT_EQ(widget->Editor()->text(), "12.75");
    QApplication::processEvents();
    QImage editing(widget->size(), QImage::Format_RGB32);
    widget->render(&editing);
    EXPECT_TRUE(editing.save(QDir(KPX_TEST_OUTPUT_DIR).filePath("grid_screenshot_editor.png")));
    const QImage zoomEdit = editing.copy(60, 40, 200, 80)
                                .scaled(800, 320, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(
        zoomEdit.save(QDir(KPX_TEST_OUTPUT_DIR).filePath("grid_screenshot_editor_zoom.png")));
}

} // namespace
} // namespace kpx
