// The grid and the sheet strip on scaled screens: a detail-table-like grid and a strip with
// Chinese tabs, grabbed from windows on screens of device-pixel ratio 1, 1.5 and 2 in one
// process, saved as PNGs beside the test program and checked pixel by pixel: one-pixel lines
// are one device pixel wide and unbroken, cells keep their proportions, text is rendered at
// the device's resolution (not a scaled-up 1x picture), and the layout is the same at every
// scale.
//
// The screens: the offscreen platform reads a configuration with three screens whose
// logical dpi is 96, 144 and 192 on a base of 96, which Qt turns into device-pixel ratios 1,
// 1.5 and 2 (as QT_SCALE_FACTOR would for the whole program). The platform must be chosen
// before the application exists, so this is a program of its own, which sets
// QT_QPA_PLATFORM=offscreen:configfile=... itself before it makes its application.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "grid/qt/sheet_strip_widget.h"
#include "grid/sheet_tabs.h"
#include "grid/table_sheet.h"
#include "platform/line_raster.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/qt_scaled_screens.h"

#ifndef KPX_TEST_OUTPUT_DIR
#define KPX_TEST_OUTPUT_DIR "."
#endif

namespace kpx {
namespace {

constexpr auto kScales = test::kScreenScales;

QString OutputPath(const QString& name) {
    return QDir(QString::fromUtf8(KPX_TEST_OUTPUT_DIR)).filePath(name);
}

// "1", "1_5", "2"
QString ScaleName(double s) {
    return QString::number(s).replace('.', '_');
}

// The application on three offscreen screens of ratios 1, 1.5 and 2.
QApplication& ScaledScreensApp() {
    return test::ScaledScreensApp(OutputPath("grid_scale_screens.json"));
}

using test::ScreenOf;

// Physical pixel of a logical coordinate, as QtDc places device edges.
int P(double s, int x) {
    return static_cast<int>(std::lround(x * s));
}

QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

bool Is(const QImage& image, int x, int y, QRgb c) {
    return (image.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
}

bool Inked(QRgb c) {
    return qGray(c) < 160;
}

// --- the grid ---

constexpr int kRows = 12; // the header row and eleven readings
constexpr int kCols = 6;

// A grid laid out like a detail table in a window on the screen of ratio s.
struct GridScene {
    explicit GridScene(double s) : scale(s) {
        QScreen* screen = ScreenOf(s);
        host = std::make_unique<QWidget>();
        if (screen != nullptr) {
            host->setScreen(screen);
            host->move(screen->geometry().topLeft() + QPoint(20, 20));
        }
        host->resize(460, 300);
        QtGridParent parent(host.get());
        grid = std::make_unique<CGrid>();
        EXPECT_TRUE(grid->Create(Rect{0, 0, 460, 300}, "加载明细表", &parent, 61451));
        widget = QtGridParent::WidgetOf(*grid);
        grid->SetRowCount(kRows);
        grid->SetColumnCount(kCols);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        const int avg = grid->GetAverageCharWidth();
        const int margin = grid->GetMargin();
        grid->SetColumnWidth(0, 10 * avg + 2 * margin + 1);
        for (int c = 1; c < kCols; ++c) {
            grid->SetColumnWidth(c, 8 * avg + 2 * margin + 1);
        }
        grid->SetRowHeight(0, 2 * grid->GetDefaultRowHeight());
        const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        auto set = [&](int r, int c, const std::string& text, COLORREF fg) {
            GRID_ITEM item;
            item.row = r;
            item.col = c;
            item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR;
            item.text = text;
            item.format = format;
            item.fgColor = fg;
            grid->SetItem(&item);
        };
        set(0, 0, "时间(分)", CLR_DEFAULT);
        char buf[32];
        for (int c = 1; c < kCols; ++c) {
            std::snprintf(buf, sizeof buf, "%d", (c - 1) * 120);
            set(0, c, buf, RGB(0, 0, 255));
        }
        for (int r = 1; r < kRows; ++r) {
            std::snprintf(buf, sizeof buf, "%d", r * 5);
            set(r, 0, buf, CLR_DEFAULT);
            for (int c = 1; c < kCols; ++c) {
                // " 10.04", "  9.93" and their like.
                std::snprintf(buf, sizeof buf, "%6.2f",
                              9.93 + 0.11 * (r - 1) * (c % 2 ? 1 : -1) + 0.37 * (c - 1));
                set(r, c, buf, RGB(0, 0, 255));
            }
        }
        host->show();
        grid->ResetScrollBars();
        QApplication::processEvents();
    }
    ~GridScene() {
        grid.reset();
        host.reset();
        QApplication::processEvents();
    }

    QImage Grab() const { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    Rect CellRect(int r, int c) const {
        Rect rect;
        EXPECT_TRUE(grid->GetCellRect(r, c, &rect));
        return rect; // inclusive of the last pixel, the grid line
    }

    double scale;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CGrid> grid;
    GridWidget* widget = nullptr;
};

class GridScale : public ::testing::Test {
protected:
    void SetUp() override {
        ScaledScreensApp();
        if (!test::HaveScaledScreens()) {
            GTEST_SKIP() << "the offscreen platform did not take the three screens";
        }
    }
};

TEST_F(GridScale, ScreensHaveTheirRatios) {
    for (double s : kScales) {
        GridScene scene(s);
        EXPECT_DOUBLE_EQ(scene.widget->viewport()->devicePixelRatioF(), s);
        const QImage image = scene.Grab();
        EXPECT_EQ(image.width(), P(s, scene.widget->width()));
        EXPECT_EQ(image.height(), P(s, scene.widget->height()));
        EXPECT_TRUE(image.save(OutputPath("grid_scale_" + ScaleName(s) + ".png")));
    }
}

// (a) Every grid line is one device pixel wide and unbroken, at its cell edge's pixel.
TEST_F(GridScale, GridLinesAreOneDevicePixelWideAndUnbroken) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        const QImage image = scene.Grab();
        CGrid& grid = *scene.grid;
        const QRgb line = Rgb(grid.GetGridColor());
        Rect area;
        grid.GetVisibleNonFixedCellRange(&area);
        const int fixedWidth = grid.GetFixedColumnWidth();
        const int fixedHeight = grid.GetFixedRowHeight();
        std::vector<int> lineRows; // physical
        for (int r = 1; r < kRows; ++r) {
            lineRows.push_back(P(s, scene.CellRect(r, 1).bottom));
        }
        std::vector<int> lineCols;
        for (int c = 1; c < kCols; ++c) {
            lineCols.push_back(P(s, scene.CellRect(1, c).right));
        }
        auto onLine = [](const std::vector<int>& v, int p) {
            return std::find(v.begin(), v.end(), p) != v.end();
        };
        int checked = 0;
        for (int x : lineCols) {
            for (int y = P(s, fixedHeight); y < P(s, area.bottom); ++y) {
                ASSERT_TRUE(Is(image, x, y, line)) << "vertical line broken at " << x << "," << y;
                if (!onLine(lineRows, y)) {
                    ASSERT_FALSE(Is(image, x - 1, y, line))
                        << "two pixels wide at " << x << "," << y;
                    ASSERT_FALSE(Is(image, x + 1, y, line))
                        << "two pixels wide at " << x << "," << y;
                    ++checked;
                }
            }
        }
        for (int y : lineRows) {
            for (int x = P(s, fixedWidth); x < P(s, area.right); ++x) {
                ASSERT_TRUE(Is(image, x, y, line)) << "horizontal line broken at " << x << "," << y;
                if (!onLine(lineCols, x)) {
                    ASSERT_FALSE(Is(image, x, y - 1, line))
                        << "two pixels high at " << x << "," << y;
                    ASSERT_FALSE(Is(image, x, y + 1, line))
                        << "two pixels high at " << x << "," << y;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 1000);
        // The header cells' light and dark edges are single pixels too.
        const Rect header = scene.CellRect(0, 2);
        const int mid = P(s, (header.top + header.bottom) / 2);
        EXPECT_TRUE(Is(image, P(s, header.right), mid, Rgb(GetSysColor(COLOR_BTNSHADOW))));
        EXPECT_FALSE(Is(image, P(s, header.right) - 1, mid, Rgb(GetSysColor(COLOR_BTNSHADOW))));
        EXPECT_TRUE(Is(image, P(s, header.left), mid, Rgb(GetSysColor(COLOR_BTNHIGHLIGHT))));
        EXPECT_FALSE(Is(image, P(s, header.left) + 1, mid, Rgb(GetSysColor(COLOR_BTNHIGHLIGHT))));
        // The paint covers the client area: nothing but the grid's own colours at the edges
        // of cells (a 1x picture scaled up would blend them at 1.5).
        const Rect cell = scene.CellRect(4, 3);
        for (int y = P(s, cell.top); y < P(s, cell.bottom); ++y) {
            const QRgb c = image.pixel(P(s, cell.left), y) & 0xFFFFFF;
            EXPECT_TRUE(c == 0xFFFFFF || c == (line & 0xFFFFFF)) << std::hex << c;
        }
    }
}

// At an odd place in its window (a half device pixel at 1.5) the grid's picture is the same,
// shifted by whole device pixels: nothing is blurred or torn where the buffer meets the window.
TEST_F(GridScale, AnOddPlaceInTheWindowShiftsThePictureByWholePixels) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        const QImage alone = scene.Grab();
        scene.host->resize(scene.host->width() + 20, scene.host->height() + 20);
        scene.widget->move(11, 7);
        QApplication::processEvents();
        ASSERT_EQ(scene.Grab().size(), alone.size());
        const QImage window = scene.host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at(qRound(11 * s), qRound(7 * s));
        const QImage placed = window.copy(QRect(at, alone.size()));
        int differ = 0;
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                differ += alone.pixel(x, y) != placed.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0);
    }
}

// (b) Rows keep their proportions: each is within one device pixel of scale times its
// logical height, found from the lines in the picture.
TEST_F(GridScale, CellHeightsAreProportional) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        const QImage image = scene.Grab();
        CGrid& grid = *scene.grid;
        const QRgb line = Rgb(grid.GetGridColor());
        // Down the left margin of the first scrollable column, where there is no text.
        const int x = P(s, scene.CellRect(1, 1).left + 1);
        std::vector<int> found;
        for (int y = P(s, grid.GetFixedRowHeight()); y < image.height(); ++y) {
            if (Is(image, x, y, line)) {
                ASSERT_TRUE(found.empty() || found.back() != y - 1)
                    << "line two pixels high at " << y;
                found.push_back(y);
            }
        }
        Rect area;
        grid.GetVisibleNonFixedCellRange(&area);
        ASSERT_GE(found.size(), 10u);
        int previous = P(s, grid.GetFixedRowHeight()) - 1;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            const double expected = s * grid.GetRowHeight(row);
            EXPECT_LE(std::abs((found[i] - previous) - expected), 1.0)
                << "row " << row << ": " << found[i] - previous << " device pixels for "
                << grid.GetRowHeight(row) << " logical";
            previous = found[i];
        }
        // A cell 20 logical pixels high is 20 s device pixels.
        grid.SetRowHeight(3, 20);
        QApplication::processEvents();
        const QImage again = scene.Grab();
        const Rect cell = scene.CellRect(3, 1);
        int top = -1;
        int bottom = -1;
        for (int y = P(s, cell.top - 1); y <= P(s, cell.bottom); ++y) {
            if (Is(again, x, y, line)) {
                (top < 0 ? top : bottom) = y;
            }
        }
        ASSERT_GE(top, 0);
        ASSERT_GE(bottom, 0);
        EXPECT_EQ(bottom - top, P(s, cell.bottom) - P(s, cell.top - 1));
        EXPECT_LE(std::abs((bottom - top) - 20 * s), 1.0);
    }
}

// The inked pixels of a rectangle of the picture, as a mask.
std::vector<bool> InkMask(const QImage& image, const QRect& r) {
    std::vector<bool> mask;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            mask.push_back(Inked(image.pixel(x, y)));
        }
    }
    return mask;
}

QRect InkBox(const QImage& image, const QRect& r) {
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (Inked(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// (c) Text is drawn for the device's pixels: not the 1x text scaled up, with ink where a
// scaled-up picture has none, and of the scaled size.
TEST_F(GridScale, TextIsRenderedAtDeviceResolution) {
    GridScene one(1.0);
    const QImage base = one.Grab();
    const Rect cell = one.CellRect(5, 2);
    // Inside the cell's lines.
    const QRect inside1(cell.left, cell.top, cell.Width() - 1, cell.Height() - 1);
    const QRect ink1 = InkBox(base, inside1);
    ASSERT_FALSE(ink1.isEmpty());
    for (double s : {1.5, 2.0}) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        const QImage image = scene.Grab();
        ASSERT_EQ(scene.CellRect(5, 2), cell);
        const QRect inside(P(s, cell.left), P(s, cell.top), P(s, cell.right) - P(s, cell.left),
                           P(s, cell.bottom) - P(s, cell.top));
        const QRect ink = InkBox(image, inside);
        ASSERT_FALSE(ink.isEmpty());
        // The same text at s times the size, in the same place.
        EXPECT_LE(std::abs(ink.width() - s * ink1.width()), 2.0 * s) << ink.width();
        EXPECT_LE(std::abs(ink.height() - s * ink1.height()), 2.0 * s) << ink.height();
        EXPECT_LE(std::abs(ink.center().x() - s * ink1.center().x()), 2.0 * s);
        EXPECT_LE(std::abs(ink.center().y() - s * ink1.center().y()), 2.0 * s);
        // The 1x picture of the cell scaled up pixel by pixel is not what is shown.
        const QImage up =
            base.copy(inside1).scaled(inside.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const std::vector<bool> shown = InkMask(image, inside);
        const std::vector<bool> scaled = InkMask(up, up.rect());
        ASSERT_EQ(shown.size(), scaled.size());
        int differ = 0;
        int inked = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            differ += shown[i] != scaled[i] ? 1 : 0;
            inked += shown[i] ? 1 : 0;
        }
        EXPECT_GT(differ, inked / 5) << differ << " of " << inked << " inked pixels differ";
        if (s == 2.0) {
            // Pixel-doubled text would be made of whole 2 x 2 blocks; this has edges at odd
            // device coordinates.
            int mixed = 0;
            int blocks = 0;
            for (int y = inside.top() & ~1; y + 1 <= inside.bottom(); y += 2) {
                for (int x = inside.left() & ~1; x + 1 <= inside.right(); x += 2) {
                    const int n = Inked(image.pixel(x, y)) + Inked(image.pixel(x + 1, y)) +
                                  Inked(image.pixel(x, y + 1)) + Inked(image.pixel(x + 1, y + 1));
                    blocks += n > 0 ? 1 : 0;
                    mixed += n > 0 && n < 4 ? 1 : 0;
                }
            }
            EXPECT_GT(mixed, blocks / 4) << mixed << " of " << blocks << " inked blocks";
        }
    }
}

// (d) The layout is the grid's, in logical pixels at 96 dpi, whatever the screen: sizes,
// hit tests and scroll ranges are the same at every scale.
TEST_F(GridScale, LayoutIsTheSameAtEveryScale) {
    struct Layout {
        int defaultHeight, avgWidth;
        std::vector<int> heights, widths;
        std::vector<CCellID> hits;
        int vLimit, hLimit;
    };
    auto layoutOf = [](GridScene& scene) {
        CGrid& g = *scene.grid;
        Layout l;
        l.defaultHeight = g.GetDefaultRowHeight();
        l.avgWidth = g.GetAverageCharWidth();
        for (int r = 0; r < kRows; ++r) {
            l.heights.push_back(g.GetRowHeight(r));
        }
        for (int c = 0; c < kCols; ++c) {
            l.widths.push_back(g.GetColumnWidth(c));
        }
        const Rect client = scene.widget->GetClientRect();
        for (int y = 0; y < client.bottom; y += 7) {
            for (int x = 0; x < client.right; x += 13) {
                l.hits.push_back(g.GetCellFromPt({x, y}));
            }
        }
        l.vLimit = g.ScrollBar(SB_VERT).GetScrollLimit();
        l.hLimit = g.ScrollBar(SB_HORZ).GetScrollLimit();
        return l;
    };
    // A window small enough for both scroll bars.
    auto shrink = [](GridScene& scene) {
        scene.widget->resize(300, 150);
        QApplication::processEvents();
    };
    GridScene one(1.0);
    shrink(one);
    const Layout base = layoutOf(one);
    EXPECT_GT(base.vLimit, 0);
    EXPECT_GT(base.hLimit, 0);
    for (double s : {1.5, 2.0}) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        shrink(scene);
        const Layout l = layoutOf(scene);
        EXPECT_EQ(l.defaultHeight, base.defaultHeight);
        EXPECT_EQ(l.avgWidth, base.avgWidth);
        EXPECT_EQ(l.heights, base.heights);
        EXPECT_EQ(l.widths, base.widths);
        ASSERT_EQ(l.hits.size(), base.hits.size());
        for (std::size_t i = 0; i < l.hits.size(); ++i) {
            ASSERT_EQ(l.hits[i].row, base.hits[i].row) << i;
            ASSERT_EQ(l.hits[i].col, base.hits[i].col) << i;
        }
        EXPECT_EQ(l.vLimit, base.vLimit);
        EXPECT_EQ(l.hLimit, base.hLimit);
        // The measuring context is the paint's: same scale, same answers.
        auto measure = scene.widget->CreateMeasureDc();
        ASSERT_NE(dynamic_cast<QtDc*>(measure.get()), nullptr);
        EXPECT_DOUBLE_EQ(static_cast<QtDc&>(*measure).Scale(), s);
        auto measure1 = one.widget->CreateMeasureDc();
        measure->SelectObject(scene.grid->GetFont());
        measure1->SelectObject(one.grid->GetFont());
        for (const char* text : {" 10.04", "  9.93", "时间(分)"}) {
            EXPECT_EQ(measure->GetTextExtent(text), measure1->GetTextExtent(text)) << text;
        }
    }
}

// The editor over a cell shows its text in the cell's font, at every scale: the same pixel
// size, the same widths, about the same ink.
TEST_F(GridScale, EditorFontMatchesTheCellText) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        GridScene scene(s);
        CGrid& grid = *scene.grid;
        grid.SetFocusCell(4, 2);
        const std::string text = grid.GetItemText(4, 2);
        auto measure = scene.widget->CreateMeasureDc();
        measure->SelectObject(grid.GetFont());
        TextMetric tm;
        measure->GetTextMetrics(&tm);
        grid.OnChar('1');
        QApplication::processEvents();
        InPlaceEditWidget* editor = scene.widget->Editor();
        ASSERT_NE(editor, nullptr);
        const QFont font = editor->font();
        const LogFont lf = grid.GetFont();
        // The cell's font, as the grid measures and draws it.
        const auto cellFont = QtFontFor(lf, lf.height, lf.width, 96);
        EXPECT_EQ(font.pixelSize(), cellFont->font.pixelSize());
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(cellFont->font).family());
        EXPECT_EQ(font.weight(), cellFont->font.weight());
        EXPECT_EQ(qRound(QFontMetricsF(font).height()), qRound(cellFont->metrics.height()));
        EXPECT_EQ(editor->TextWidth(text), measure->GetTextExtent(text).cx);
    }
}

// --- the sheet strip ---

class WhitePane : public QWidget, public SheetPane {
public:
    WhitePane(QWidget* parent, const QString& title) : QWidget(parent) {
        setWindowTitle(title);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        hide();
    }
    void UpdateScrollBars() override {}
};

struct StripScene {
    explicit StripScene(double s) : scale(s) {
        QScreen* screen = ScreenOf(s);
        parent = std::make_unique<QWidget>();
        if (screen != nullptr) {
            parent->setScreen(screen);
            parent->move(screen->geometry().topLeft() + QPoint(20, 360));
        }
        parent->resize(420, 80);
        strip = new SheetStripWidget(parent.get(), std::make_unique<CTableSheet>(),
                                     GetSysColor(COLOR_BTNFACE));
        for (const QString& t : {QString("汇总表"), QString("加载明细表"), QString("卸载明细表")}) {
            panes.push_back(new WhitePane(parent.get(), t));
        }
        strip->ActivateSheet(panes[1]);
        parent->show();
        QCoreApplication::processEvents();
    }
    ~StripScene() {
        parent.reset();
        QCoreApplication::processEvents();
    }
    // The strip's own pixels.
    QImage Grab() const { return strip->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    double scale;
    std::unique_ptr<QWidget> parent;
    SheetStripWidget* strip = nullptr;
    std::vector<QWidget*> panes;
};

class StripScale : public GridScale {
protected:
    void SetUp() override {
        GridScale::SetUp();
        if (!IsSkipped() && !QFontDatabase::hasFamily("Noto Serif CJK SC")) {
            GTEST_SKIP() << "fonts-noto-cjk is not installed";
        }
    }
};

// The tab area is drawn off screen and copied: its x maps from the tabs rectangle's edge.
struct TabMap {
    double s;
    int left; // physical
    int X(int x) const { return left + static_cast<int>(std::lround(x * s)); }
    int Y(int y) const { return static_cast<int>(std::lround(y * s)); }
};

// Every pixel of the one-pixel line from a to b (tab-area coordinates, b excluded) is black.
int ExpectBlackLine(const QImage& image, const TabMap& m, Point a, Point b, const char* what) {
    int n = 0;
    RasterizeLine({m.X(a.x), m.Y(a.y)}, {m.X(b.x), m.Y(b.y)}, {}, 0, [&](const PixelRun& run) {
        const Rect r = run.Bounds();
        for (int y = std::max(r.top, 1); y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                EXPECT_TRUE(Is(image, x, y, 0)) << what << " gap at " << x << "," << y;
                ++n;
            }
        }
    });
    return n;
}

TEST_F(StripScale, TabLinesAreOneDevicePixelAndTitlesAreSharp) {
    StripScene one(1.0);
    const QImage base = one.Grab();
    for (double s : kScales) {
        SCOPED_TRACE(s);
        StripScene scene(s);
        const QImage image = scene.Grab();
        EXPECT_TRUE(image.save(OutputPath("strip_scale_" + ScaleName(s) + ".png")));
        ASSERT_EQ(image.height(), P(s, scene.strip->height()));
        CSheetsWnd& logic = scene.strip->Strip();
        const auto tabs = logic.LayoutTabs();
        ASSERT_EQ(tabs.size(), 3u);
        const int h = logic.GetTabsRect().Height();
        const TabMap m{s, P(s, logic.GetTabsRect().left)};
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.title);
            const bool active = tab.sheet == logic.GetActiveSheet();
            const int x = tab.x;
            // The bottom line: one device pixel high, unbroken.
            const int bottom = m.Y(h - 1);
            EXPECT_GT(ExpectBlackLine(image, m, {x - 1, h - 1}, {x + tab.w + 1, h - 1}, "bottom"),
                      0);
            const int mid = m.X(x + tab.w / 2);
            EXPECT_FALSE(Is(image, mid, bottom - 1, 0));
            if (bottom + 1 < image.height()) {
                EXPECT_FALSE(Is(image, mid, bottom + 1, 0));
            }
            if (active) {
                // The active tab's slants and bottom are unbroken one-pixel lines, on top of
                // its neighbours.
                const auto outline = TabOutline(x, tab.w, h);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GT(ExpectBlackLine(image, m, outline[i], outline[i + 1], "outline"), 0);
                }
            }
            // The title is inked inside its tab, at the scaled size.
            const Rect text = TabTextRect(x, tab.w, h);
            const QRect textArea(m.X(text.left), 1, m.X(text.right) - m.X(text.left),
                                 image.height() - 2);
            const QRect ink = InkBox(image, textArea);
            const TabMap m1{1.0, logic.GetTabsRect().left};
            const QRect ink1 =
                InkBox(base, QRect(m1.X(text.left), 1, text.Width(), base.height() - 2));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_LE(std::abs(ink.height() - s * ink1.height()), 2.0 * s);
            EXPECT_LE(std::abs(ink.width() - s * ink1.width()), 3.0 * s);
            if (active) {
                EXPECT_TRUE(Is(image, mid, 0, Rgb(GetSysColor(COLOR_WINDOW))));
            } else {
                EXPECT_TRUE(Is(image, mid, 0, qRgb(128, 128, 128)));
                EXPECT_FALSE(Is(image, mid, 1, qRgb(128, 128, 128))); // one pixel high
            }
            if (s == 2.0) {
                int mixed = 0;
                int blocks = 0;
                for (int y = textArea.top() & ~1; y + 1 <= textArea.bottom(); y += 2) {
                    for (int px = textArea.left() & ~1; px + 1 <= textArea.right(); px += 2) {
                        const int n = Inked(image.pixel(px, y)) + Inked(image.pixel(px + 1, y)) +
                                      Inked(image.pixel(px, y + 1)) +
                                      Inked(image.pixel(px + 1, y + 1));
                        blocks += n > 0 ? 1 : 0;
                        mixed += n > 0 && n < 4 ? 1 : 0;
                    }
                }
                EXPECT_GT(mixed, blocks / 4) << mixed << " of " << blocks;
            }
        }
    }
}

int IndexOf(CSheetsWnd& strip, SheetWindow* sheet) {
    for (int i = 0, n = strip.GetParent()->GetSheetCount(); i < n; ++i) {
        if (strip.GetParent()->GetSheet(i) == sheet) {
            return i;
        }
    }
    return -1;
}

// The strip's layout is in logical pixels: height, tab places, hit tests and the tab
// rectangles are the same at every scale.
TEST_F(StripScale, LayoutIsTheSameAtEveryScale) {
    StripScene one(1.0);
    CSheetsWnd& base = one.strip->Strip();
    const auto baseTabs = base.LayoutTabs();
    for (double s : {1.5, 2.0}) {
        SCOPED_TRACE(s);
        StripScene scene(s);
        CSheetsWnd& logic = scene.strip->Strip();
        EXPECT_EQ(scene.strip->geometry(), one.strip->geometry());
        EXPECT_EQ(logic.GetTabsRect(), base.GetTabsRect());
        const auto tabs = logic.LayoutTabs();
        ASSERT_EQ(tabs.size(), baseTabs.size());
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i].x, baseTabs[i].x);
            EXPECT_EQ(tabs[i].w, baseTabs[i].w);
            EXPECT_EQ(logic.GetTabRect(tabs[i].sheet), base.GetTabRect(baseTabs[i].sheet));
        }
        EXPECT_EQ(logic.GetTotalTabsWidth(), base.GetTotalTabsWidth());
        for (int x = 0; x < scene.strip->width(); x += 3) {
            for (int y = 0; y < scene.strip->height(); y += 4) {
                ASSERT_EQ(IndexOf(logic, logic.SheetFromPoint({x, y})),
                          IndexOf(base, base.SheetFromPoint({x, y})))
                    << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace kpx
