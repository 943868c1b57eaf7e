// The four tables on their real grid windows, offscreen at 640 x 360 over the showcase test:
// each picture is kept beside the test binary (table_screen_<name>.png) for a look by eye and
// checked for the loading and unloading text colours, the corner's diagonal and the
// summary's split heading.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "grid/qt/grid_widget.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/qt/table_showcase.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::ShowcaseTable;

struct ScreenCase {
    const char* name;
    ShowcaseTable table;
    bool blue;     // loading rows or columns
    bool red;      // unloading ones
    bool diagonal; // the corner cell's
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

const ScreenCase kCases[] = {
    {"gather", ShowcaseTable::Gather, true, true, false},
    {"load", ShowcaseTable::Load, true, false, true},
    {"unload", ShowcaseTable::Unload, false, true, true},
    {"anchor", ShowcaseTable::Anchor, true, true, true},
};

bool Dark(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) < 170;
}

class TableScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        test::EnsurePaintingApp();
        test::FillShowcaseTest(rig.doc);
        host = std::make_unique<QWidget>();
        host->resize(640, 360);
        parent = std::make_unique<QtGridParent>(host.get());
        table = test::CreateShowcaseTable(GetParam().table, rig.Context(), parent.get(),
                                          Rect{0, 0, 640, 360});
        ASSERT_NE(table, nullptr);
        widget = QtGridParent::WidgetOf(*table);
        ASSERT_NE(widget, nullptr);
        widget->show();
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        table.reset();
        host.reset();
        QApplication::processEvents();
    }

    // The widget as shown, once the first paint has filled the table and set its bars.
    QImage Shot() {
        widget->grab();
        QApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The cell's rectangle in the picture's pixels.
    QRect CellRect(int row, int col) const {
        Rect r;
        EXPECT_TRUE(table->GetCellRect(row, col, &r));
        const QPoint at = widget->viewport()->mapTo(widget, QPoint(r.left, r.top));
        return QRect(at, QSize(r.Width(), r.Height()));
    }

    test::DocRig rig;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QtGridParent> parent;
    std::unique_ptr<CMyGrid> table;
    GridWidget* widget = nullptr;
};

TEST_P(TableScreenTest, ShowsItsColoursAndHeadingOnScreen) {
    const ScreenCase& c = GetParam();
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(640, 360));
    EXPECT_TRUE(shot.save(QDir(QString::fromUtf8(KPX_TEST_OUTPUT_DIR))
                              .filePath(QStringLiteral("table_screen_%1.png").arg(c.name))));

    // Text pixels below the heading: blue (0xFF0000 as 0x00BBGGRR) for loading grades, red
    // for unloading ones.
    int blue = 0;
    int red = 0;
    for (int y = CellRect(1, 0).top(); y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor k = shot.pixelColor(x, y);
            blue += k.blue() >= 160 && k.red() < 110 && k.green() < 110;
            red += k.red() >= 160 && k.green() < 110 && k.blue() < 110;
        }
    }
    if (c.blue) {
        EXPECT_GT(blue, 200);
    } else {
        EXPECT_EQ(blue, 0);
    }
    if (c.red) {
        EXPECT_GT(red, 200);
    } else {
        EXPECT_EQ(red, 0);
    }

    if (c.diagonal) {
        // The etched line from the corner cell's top-left to its bottom-right.
        const QRect corner = CellRect(0, 0);
        int samples = 0;
        int hits = 0;
        for (int x = corner.left() + 3; x < corner.right() - 3; ++x) {
            const int y =
                corner.top() + (x - corner.left()) * (corner.height() - 1) / (corner.width() - 1);
            ++samples;
            bool hit = false;
            for (int dy = -1; dy <= 1; ++dy) {
                hit |= Dark(shot.pixelColor(x, std::clamp(y + dy, 0, shot.height() - 1)));
            }
            hits += hit;
        }
        EXPECT_GE(hits, samples * 9 / 10) << hits << " of " << samples;
    }
    if (c.table == ShowcaseTable::Gather) {
        // Two levels: a line at half height runs across the time and settlement headings
        // (columns 2 to 5) but not across the number and load headings.
        auto lineShare = [&](int col) {
            const QRect cell = CellRect(0, col);
            const int mid = cell.top() + cell.height() / 2;
            int dark = 0;
            for (int x = cell.left() + 2; x < cell.right() - 2; ++x) {
                bool d = false;
                for (int dy = -2; dy <= 1; ++dy) {
                    const QColor k = shot.pixelColor(x, mid + dy);
                    d |= k.red() == k.green() && k.green() == k.blue() && Dark(k);
                }
                dark += d;
            }
            return static_cast<double>(dark) / std::max(1, cell.width() - 4);
        };
        for (int col : {2, 3, 4, 5}) {
            EXPECT_GT(lineShare(col), 0.9) << col;
        }
        for (int col : {0, 1}) {
            EXPECT_LT(lineShare(col), 0.5) << col;
        }
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, TableScreenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace kpx
